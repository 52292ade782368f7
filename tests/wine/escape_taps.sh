#!/usr/bin/env bash
# Under wine, a quick tap of Escape ends the game: 20 fresh starts, each ended by one plain
# "xdotool key Escape", whose press and release can both come between two of the game's
# looks at the key state.
# $1: the cross build folder (vorn.exe and res/). Needs WINEPREFIX set to a ready prefix.
. "$(dirname "$0")/../window/lib.sh"
[ -n "${WINEPREFIX:-}" ] || fail "WINEPREFIX is not set"
folder="$WORK/vorn"
mkdir -p "$folder"
cp "$1/vorn.exe" "$folder/" || fail "no vorn.exe in $1"
cp -r "$1/res" "$folder/res" || fail "no res in $1"

start_display
start_window_manager
for tap in $(seq 1 20); do
    (cd "$folder" && exec wine "$folder/vorn.exe") &
    GAME_PID=$!
    find_window || fail "start $tap: no window"
    poll 30 window_drawn || fail "start $tap: the window shows no frame"
    xdotool key Escape
    poll 10 eval '! game_running' || fail "start $tap: a quick Escape did not end the game"
    wait_exit || fail "start $tap: exit status $?"
done
echo "escape taps under wine: 20 of 20 ended the game: ok"
