#!/usr/bin/env bash
# The Windows program under wine, in a window under Xvfb, started from another working
# directory: centred at 648 x 511, the title bar drawn, the background and "Option" beside
# the program, the program's icon, the hover marker and the title-bar buttons following the
# pointer moved by warps alone, a click right after a warp into column 5 answered by the
# computer, a drag by the title bar, a close request that closes nothing, the minimize button,
# the picture painted again on restore, a press that ends when the window is minimized from
# outside during it, Escape ending it with status 0.
# $1: the cross build folder (vorn.exe and res/). Needs WINEPREFIX set to a ready prefix.
. "$(dirname "$0")/../window/lib.sh"
build=$1
[ -n "${WINEPREFIX:-}" ] || fail "WINEPREFIX is not set"

# A portable folder of its own, so no "Option" of an earlier run picks the skins.
folder="$WORK/vorn"
mkdir -p "$folder"
cp "$build/vorn.exe" "$folder/"
cp -r "$build/res" "$folder/res"

elsewhere="$WORK/elsewhere"
mkdir -p "$elsewhere"

start_display
start_window_manager
# From another working directory: the skins and "Option" belong beside the program.
(cd "$elsewhere" && exec wine "$folder/vorn.exe") &
GAME_PID=$!
find_window || fail "no window"
poll 30 window_drawn || fail "the window shows no frame"

eval "$(window_geometry)"
[ "$X" = 316 ] && [ "$Y" = 256 ] || fail "window at ($X, $Y), expected (316, 256)"
[ "$WIDTH" = 648 ] && [ "$HEIGHT" = 511 ] || fail "window is $WIDTH x $HEIGHT"
shot
# Title bar: the light ground in row 0, shaded to near black in row 26.
expect_wpixel 10 0 "#E0E0E0"
expect_wpixel 10 26 "#131313"

# The first background at (4, 27), listed and read from beside the program.
background=$($CONVERT "$folder/res/bg/1-calm.bmp" -format "#%[hex:p{16,33}]" info: | cut -c1-7)
[ "$background" != "#000000" ] || fail "the sample pixel is black, so it cannot tell a picture from none"
expect_wpixel $((4 + 16)) $((27 + 33)) "$background"
option_written() {
    [ -f "$folder/Option" ] && [ "$(stat -c %s "$folder/Option")" = 8 ]
}
poll 30 option_written || fail "no 8-byte Option beside vorn.exe"
[ ! -e "$elsewhere/Option" ] || fail "Option written into the working directory"

# The window's icon is the program's icon resource, which the frame sets through the
# system's own calls: wine hands its 32 x 32 picture on to the window manager.
argb_of_png() {
    $CONVERT "$1" -depth 8 rgba:- | od -An -v -tu1 |
        awk '{ for (i = 1; i <= NF; i += 4) printf ",%.0f", (($(i+3) * 256 + $i) * 256 + $(i+1)) * 256 + $(i+2) }'
}
icon=$(xprop -id "$WINDOW" -notype 32c _NET_WM_ICON | sed 's/^[^=]*= //' | tr -d ' ')
expected_icon="32,32$(argb_of_png "$build/res/icon/vorn32.png")"
case "$icon" in "$expected_icon"*) ;; *) fail "the window's icon is not the program's" ;; esac

# piece COLUMN ROW: "red", "blue" or "none" for the piece drawn in that cell of the last
# shot, read below the sheen in the lower half of the disc.
piece() {
    local p r b
    p=$(wpixel $((148 + 52 * $1 + 20)) $((117 + 52 * (5 - $2) + 30)))
    r=$((16#${p:1:2}))
    b=$((16#${p:5:2}))
    if [ "$r" -gt 100 ] && [ "$r" -gt $((2 * b)) ]; then
        echo red
    elif [ "$b" -gt 100 ] && [ "$b" -gt $((2 * r)) ]; then
        echo blue
    else
        echo none
    fi
}

# The computer's answer to a first piece in column 5 lies in the bottom row or on it.
answered() {
    shot
    [ "$(piece 5 0)" = red ] || return 1
    [ "$(piece 5 1)" = blue ] && return 0
    local column
    for column in 0 1 2 3 4 6; do
        [ "$(piece "$column" 0)" = blue ] && return 0
    done
    return 1
}

# The pointer moved by warps alone: the first warp may only set the reference and the next
# only enter; from then on every warp counts. The marker ends over column 3.
warp 220 200
warp 230 200
warp_over_column_boundaries
warp_over_buttons

shot
[ "$(piece 5 0)" = none ] || fail "column 5 is not empty at the start"
# The click comes at once after the warp.
warp 430 200
click
poll 30 answered || fail "no red piece in column 5 with the computer's blue answer"

# Dragging by the title bar moves the window by the pointer's own movement.
at_position() {
    read_geometry
    [ "$WIN_X" = "$1" ] && [ "$WIN_Y" = "$2" ]
}
pointer_to 100 10
xdotool mousedown 1
for _ in $(seq 15); do xdotool mousemove_relative -- 1 0; done
for _ in $(seq 7); do xdotool mousemove_relative -- 0 -1; done
poll 30 at_position 331 249 || fail "dragged by (+15, -7) to ($WIN_X, $WIN_Y), not (331, 249)"
xdotool mouseup 1

# A close request from the window manager is only reported: the window stays and goes on
# taking input, which the minimize below and Escape at the end need.
wmctrl -ic "$WINDOW"

# The minimize button, through the system's own ShowWindow.
iconic() {
    xprop -id "$WINDOW" WM_STATE | grep -q 'state: Iconic'
}
pointer_to 600 10
click
poll 30 iconic || fail "the minimize button did not minimize the window"
xdotool windowactivate "$WINDOW"
poll 30 eval '[ "$(xdotool getactivewindow 2>/dev/null)" = "$WINDOW" ]' || fail "the window came not back"
# Nothing changed while it was away, so nothing new is presented: the restored window
# paints the picture it kept.
poll 30 window_drawn || fail "the restored window shows no title bar"
expect_wpixel $((4 + 16)) $((27 + 33)) "$background"

# A press whose release goes elsewhere, as when another program takes the capture.
press_lost_while_minimized

press_escape
wait_exit
status=$?
[ "$status" = 0 ] || fail "exit status $status"
# Its own wine processes go before the display does.
wineserver -k
echo "windows window: ok"
