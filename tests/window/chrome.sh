#!/usr/bin/env bash
# The window's own chrome under a window manager: dragged by the title bar, the hover
# outline of its buttons, minimized by "-", ended with status 0 by "x".
. "$(dirname "$0")/lib.sh"

start_display
start_window_manager
start_game "$(copy_game "$1")"

# Columns of the minimize button's left edge and the close button's right edge; the
# outlines are black, white under the pointer.
MinimizeEdge=593
CloseEdge=645

outlines_are() {
    shot
    [ "$(wpixel $MinimizeEdge 5)" = "$1" ] && [ "$(wpixel $CloseEdge 5)" = "$2" ]
}

map_state() {
    xwininfo -id "$WINDOW" | sed -n 's/^ *Map State: *//p'
}

hidden() {
    [ "$(map_state)" = IsUnMapped ] &&
        xprop -id "$WINDOW" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN
}

position_is() {
    read_geometry
    [ "$WIN_X,$WIN_Y" = "$1,$2" ]
}

# Hover: each outline lights under the pointer and goes out when the pointer moves on,
# to the drag band or out of the window.
read_geometry
outlines_are "#000000" "#000000" || fail "an outline is lit before the pointer came"
pointer_to 632 10
poll 30 outlines_are "#000000" "#FFFFFF" || fail "close outline not lit under the pointer"
pointer_to 300 10
poll 30 outlines_are "#000000" "#000000" || fail "close outline still lit over the title"
pointer_to 606 10
poll 30 outlines_are "#FFFFFF" "#000000" || fail "minimize outline not lit under the pointer"
warp $((GAME_W + 40)) 10
poll 30 outlines_are "#000000" "#000000" || fail "minimize outline still lit after leaving"

# Drag: press on the title, move by (+15, -7) on the desktop in two steps, release.
pointer_to 200 12
press_to_drag
read_geometry
start_x=$WIN_X
start_y=$WIN_Y
move_by 8 -4
move_by 7 -3
poll 30 position_is $((start_x + 15 * S)) $((start_y - 7 * S)) ||
    fail "window at ($WIN_X, $WIN_Y) after the drag, expected ($((start_x + 15 * S)), $((start_y - 7 * S)))"
mouse_up 1
# Moves after the release leave the window where it is; the lit outline shows that the
# game has taken them.
pointer_to 632 10
poll 30 outlines_are "#000000" "#FFFFFF" || fail "close outline not lit after the drag"
position_is $((start_x + 15 * S)) $((start_y - 7 * S)) || fail "window moved after the release, to ($WIN_X, $WIN_Y)"

# A double click on the title: its second press is a double click, which drags nothing; on
# Wayland only the first asks the compositor for a move. The lit outline shows that the
# game has taken both.
pointer_to 200 12
[ "$SERVER" = x11 ] || moves_before=$(moves_asked)
double_click
pointer_to 632 10
poll 30 outlines_are "#000000" "#FFFFFF" || fail "close outline not lit after the double click"
[ "$SERVER" = x11 ] || [ "$(moves_asked)" = $((moves_before + 1)) ] ||
    fail "a double click on the title asked for $(($(moves_asked) - moves_before)) moves, not 1"
position_is $((start_x + 15 * S)) $((start_y - 7 * S)) ||
    fail "window moved by a double click, to ($WIN_X, $WIN_Y)"

# Minimize, then bring it back. sway ignores a client's minimize; weston's test has it there.
pointer_to 606 10
poll 30 outlines_are "#FFFFFF" "#000000" || fail "minimize outline not lit"
if can_minimize; then
    hidden && fail "hidden before the click"
    click
    poll 30 hidden || fail "not minimized: $(map_state), $(xprop -id "$WINDOW" _NET_WM_STATE)"
    game_running || fail "the game ended on minimize"
    wmctrl -ia "$WINDOW"
    poll 30 eval '[ "$(map_state)" = IsViewable ]' || fail "not restored"
    poll 30 window_drawn || fail "no frame after the restore"
fi

# Close.
pointer_to 632 10
poll 30 outlines_are "#000000" "#FFFFFF" || fail "close outline not lit"
click
wait_exit
status=$?
[ "$status" = 0 ] || fail "exit status $status after the close button"
echo "chrome: ok"
