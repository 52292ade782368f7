#!/usr/bin/env bash
# The window destroyed by another program (xdotool windowclose destroys it): the game ends
# with status 1 and says so, as for a lost display, instead of living on without a window.
. "$(dirname "$0")/lib.sh"
[ "$SERVER" = x11 ] || skip "only X lets another program destroy the window"
folder=$(copy_game "$1")

start_display
start_window_manager
(cd "$folder" && SDL_AUDIODRIVER=dummy exec ./vorn) 2>"$WORK/err.log" &
GAME_PID=$!
find_window || fail "no window"
poll 30 window_drawn || fail "the window shows no frame"
xdotool windowclose "$WINDOW"
wait_exit
status=$?
[ "$status" = 1 ] || fail "status $status after the window was destroyed"
[ -s "$WORK/err.log" ] || fail "no word on the end"
echo "destroyed window: status 1, $(head -n 1 "$WORK/err.log")"
