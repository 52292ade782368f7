#!/usr/bin/env bash
# The game under weston's headless backend (a second compositor, another code base; no seat
# there, so no input): its window shows the first frame that it shows under X11, pixel for
# pixel, and writes its "Option". A signal ends it and takes the window away, and its
# "Option" stays as it was; so it does when weston itself ends, and the game then ends too,
# by itself.
. "$(dirname "$0")/weston_lib.sh"
folder=$(copy_game "$1")
reference_frame "$folder"
start_weston headless

option_written() {
    [ "$(stat -c %s "$folder/Option" 2>/dev/null)" = 8 ]
}
start_weston_game "$folder"
poll 30 option_written || fail "no Option of 8 bytes under weston"
cp "$folder/Option" "$WORK/option"
kill -TERM "$GAME_PID"
wait_exit
poll 30 eval '! first_frame_shown' || fail "the window stays after the game ended"
cmp -s "$folder/Option" "$WORK/option" || fail "the signal changed Option"

# weston ends under the game: the game ends, not through a signal of its own fault.
start_weston_game "$folder"
kill -TERM "$WESTON_PID"
wait "$WESTON_PID" 2>/dev/null
WESTON_PID=""
wait_exit
status=$?
[ "$status" -lt 128 ] || fail "the game ended by signal $((status - 128)) when weston ended"
cmp -s "$folder/Option" "$WORK/option" || fail "weston's end changed Option"
echo "weston first frame: as on X11, at ($WIN_X, $WIN_Y); a signal and weston's end lose nothing: ok"
