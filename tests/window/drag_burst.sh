#!/usr/bin/env bash
# A drag by the title bar with 300 pointer motions sent at once, faster than the game takes
# events: the window ends exactly where the pointer's path says, and the release ends the
# drag.
. "$(dirname "$0")/lib.sh"
folder=$(copy_game "$1")

start_display
start_game "$folder"
read_geometry
pointer_to 200 12
press_to_drag
read_geometry
start_x=$WIN_X
start_y=$WIN_Y
# One command for all 300, so that they come as fast as the display server takes them.
steps=()
for _ in $(seq 1 300); do
    if [ "$SERVER" = x11 ]; then
        steps+=(mousemove_relative $((2 * S)) "$S")
    else
        steps+=(by $((2 * S)) "$S")
    fi
done
if [ "$SERVER" = x11 ]; then xdotool "${steps[@]}"; else pointer "${steps[*]}"; fi
mouse_up 1
end_x=$((start_x + 600 * S))
end_y=$((start_y + 300 * S))
poll 30 position_is "$end_x" "$end_y" ||
    fail "window at ($WIN_X, $WIN_Y) after the burst, expected ($end_x, $end_y)"
# Released: the pointer moves alone.
mouse_by $((-50 * S)) $((50 * S))
sleep 0.2
position_is "$end_x" "$end_y" || fail "the window moved after the release"
press_escape
wait_exit || fail "exit status $?"
echo "drag burst: 300 motions at once, the window exactly under the pointer: ok"
