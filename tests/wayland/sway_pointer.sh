#!/usr/bin/env bash
# The window's own arrow, from the user's cursor theme: on sway, which draws the pointer
# into its pictures, a theme whose arrow is a magenta square shows that square at the
# pointer over the window, and not off it, where sway's own invisible pointer is.
. "$(dirname "$0")/../window/lib.sh"
folder=$(copy_game "$1")

start_display
cursor_theme "$RUNTIME/cursors/vorn-square/cursors" 16 0xffff00ff 4
export XCURSOR_THEME=vorn-square
start_game "$folder"
read_geometry

# square_at X Y: the square with its hot spot at screen position (X, Y); the side is 16
# device pixels at every scale (the theme has that one size), and so is the hot spot's
# place in it, 4 pixels right of and below its top left.
square_at() {
    shot
    [ "$(pixel $(($1 - 5)) $(($2 - 5)))" != "#FF00FF" ] &&
        [ "$(pixel $(($1 - 3)) $(($2 - 3)))" = "#FF00FF" ] &&
        [ "$(pixel $(($1 + 10)) $(($2 + 10)))" = "#FF00FF" ] &&
        [ "$(pixel $(($1 + 13)) $(($2 + 13)))" != "#FF00FF" ]
}

# Off the window: sway's pointer, nothing to see.
mouse_to $((WIN_X - 40)) $((WIN_Y + 100 * S))
shot
[ "$(pixel $((WIN_X - 40 + 2)) $((WIN_Y + 100 * S + 2)))" != "#FF00FF" ] ||
    fail "a magenta pointer off the window"
pointer_to 300 200
poll 10 square_at $((WIN_X + 300 * S)) $((WIN_Y + 200 * S)) ||
    fail "no magenta square at the pointer over the window"

press_escape
wait_exit
status=$?
[ "$status" = 0 ] || fail "exit status $status"
echo "sway pointer: ok"
