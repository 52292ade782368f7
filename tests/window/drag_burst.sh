#!/usr/bin/env bash
# A drag by the title bar with 300 pointer motions sent at once, faster than the game takes
# events: the window ends exactly where the pointer's path says, and the release ends the
# drag.
. "$(dirname "$0")/lib.sh"
folder=$(copy_game "$1")

start_display
start_game "$folder"
read_geometry
start_x=$WIN_X
start_y=$WIN_Y
pointer_to 200 12
xdotool mousedown 1
steps=()
for _ in $(seq 1 300); do
    steps+=(mousemove_relative 2 1)
done
xdotool "${steps[@]}"
xdotool mouseup 1
poll 30 position_is $((start_x + 600)) $((start_y + 300)) ||
    fail "window at ($WIN_X, $WIN_Y) after the burst, expected ($((start_x + 600)), $((start_y + 300)))"
# Released: the pointer moves alone.
xdotool mousemove_relative -- -50 50
sleep 0.2
position_is $((start_x + 600)) $((start_y + 300)) || fail "the window moved after the release"
press_escape
wait_exit || fail "exit status $?"
echo "drag burst: 300 motions at once, the window exactly under the pointer: ok"
