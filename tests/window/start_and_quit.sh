#!/usr/bin/env bash
# The real program under Xvfb: its window centred at 648 x 511 (times the scale), the title
# bar drawn, Escape ending it with status 0.
. "$(dirname "$0")/lib.sh"
folder=$(copy_game "$1")

start_display
start_game "$folder"
read_geometry
# centred in device pixels: (316, 256) at 1x
x=$(((SCREEN_W - GAME_W * S) / 2))
y=$(((SCREEN_H - GAME_H * S) / 2))
[ "$WIN_X" = "$x" ] && [ "$WIN_Y" = "$y" ] || fail "window at ($WIN_X, $WIN_Y), expected ($x, $y)"
[ "$WIN_WIDTH" = $((GAME_W * S)) ] && [ "$WIN_HEIGHT" = $((GAME_H * S)) ] ||
    fail "window is $WIN_WIDTH x $WIN_HEIGHT"

shot
# Title bar: the light ground in row 0, shaded to near black in row 26.
expect_wpixel 10 0 "#E0E0E0"
expect_wpixel 10 26 "#131313"
# The close button's black outline, and the black border.
expect_wpixel 619 5 "#000000"
expect_wpixel 1 300 "#000000"

press_escape
wait_exit
status=$?
[ "$status" = 0 ] || fail "exit status $status"
echo "start and quit: ok"
