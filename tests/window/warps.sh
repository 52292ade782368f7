#!/usr/bin/env bash
# The pointer moved by warps alone, as tiling window managers, remote-control tools and
# testers move it: no device motion ever comes. The hover marker follows across every column
# boundary, the title-bar buttons light and go out, and a click right after a warp drops into
# the column warped to.
. "$(dirname "$0")/lib.sh"

start_display
start_window_manager
# Away from where the window opens, so the pointer comes in by warps.
mouse_to 5 5
start_game "$(copy_game "$1")"
read_geometry

# In: the first warp may only set the reference and the next only enter; from then on every
# warp counts.
warp 220 200
warp 230 200
warp_over_column_boundaries
warp_over_buttons

# The click comes at once after the warp, over column 5 while the marker was over column 3.
shot
[ "$(cell 5 0)" = . ] || fail "column 5 is not empty before the click"
warp 430 200
click
dropped_in_5() {
    shot
    [ "$(cell 5 0)" = h ]
}
poll 30 dropped_in_5 || fail "no piece of ours in column 5 after a click there"
for c in 0 1 2 3 4 6; do
    [ "$(cell $c 0)" = h ] && fail "our piece fell into column $c, not 5"
done

press_escape
wait_exit
status=$?
[ "$status" = 0 ] || fail "exit status $status"
echo "warps: ok"
