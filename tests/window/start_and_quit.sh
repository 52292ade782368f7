#!/usr/bin/env bash
# The real program under Xvfb: its window centred at 648 x 511, the title bar drawn,
# Escape ending it with status 0.
. "$(dirname "$0")/lib.sh"
folder=$(copy_game "$1")

start_display
start_game "$folder"
eval "$(window_geometry)"
[ "$X" = 316 ] && [ "$Y" = 256 ] || fail "window at ($X, $Y), expected (316, 256)"
[ "$WIDTH" = 648 ] && [ "$HEIGHT" = 511 ] || fail "window is $WIDTH x $HEIGHT"

shot
# Title bar: the light ground in row 0, shaded to near black in row 26.
expect_pixel $((316 + 10)) $((256 + 0)) "#E0E0E0"
expect_pixel $((316 + 10)) $((256 + 26)) "#131313"
# The close button's black outline, and the black border.
expect_pixel $((316 + 619)) $((256 + 5)) "#000000"
expect_pixel $((316 + 1)) $((256 + 300)) "#000000"

press_escape
wait_exit
status=$?
[ "$status" = 0 ] || fail "exit status $status"
echo "start and quit: ok"
