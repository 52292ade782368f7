#!/usr/bin/env bash
# Minimize under weston, which keeps it (sway ignores it): weston's X11 backend on our Xvfb,
# where it has a seat fed by the X pointer. The pointer over the game's minimize button
# lights its outline; a click there takes the window off the screen while the game runs on.
. "$(dirname "$0")/weston_lib.sh"
folder=$(copy_game "$1")
reference_frame "$folder"
# The field, which no hover changes, shows where the window is.
$CONVERT "$WORK/first.ppm" -crop 370x318+139+106 +repage "$WORK/field.ppm"
field_shown() {
    weston_shot && "$PROBES/vorn_find_picture" "$WORK/shot.ppm" "$WORK/field.ppm" >/dev/null
}

# An Xvfb a row taller than weston's window, with the pointer in that row: weston's X11
# backend at times takes no pointer input at all when the pointer was in its window as it
# opened, so the pointer comes in from outside.
SCREEN_H=1024
start_display
mouse_to 0 1023
start_weston x11
start_weston_game "$folder"
pointer_to 606 10
outline_lit() {
    weston_shot && [ "$(wpixel 593 5)" = "#FFFFFF" ]
}
poll 30 outline_lit || fail "the minimize outline does not light under the pointer"
field_shown || fail "the window is not on the screen before the click"
click
poll 30 eval '! field_shown' || fail "the window is still on the screen after a click on minimize"
game_running || fail "the game ended on minimize"
echo "weston minimize: the window leaves the screen: ok"
