# Shared by the real-window tests: a display server of our own, the game started on it,
# screenshots and pixels, the pointer and the keyboard. Source it; call start_display,
# then start_game.
#
# The display server is chosen by VORN_TEST_SERVER: x11 (the default: Xvfb, xdotool,
# ImageMagick's import) or sway (its headless compositor, run as an unprivileged user: the
# pointer and the keys from our virtual-pointer and virtual-keyboard probes, pictures from
# grim, the window's place from swaymsg; tests/wayland/sway.sh).
#
# Nothing here waits a fixed time for the game: every wait polls for what it needs and
# gives up after a generous limit, so a slow or busy machine only makes a test slower.
set -u

SERVER=${VORN_TEST_SERVER:-x11}
# Where the Wayland probes are: the build the test is given.
PROBES=${VORN_TEST_PROBES:-${1:-.}}

CONVERT=/usr/bin/convert
COMPARE=/usr/bin/compare
IMPORT=/usr/bin/import
# VORN_TEST_SCALE=2 runs a test on a display that asks for 2x (Xft.dpi 192; on sway, its
# output at scale 2, where every screenshot must be a doubled picture), twice the size: the
# helpers take window positions and areas in the game's picture pixels, moves in picture
# pixels (S device pixels each), and give screenshots' window areas one pixel a block.
S=${VORN_TEST_SCALE:-1}
SCREEN_W=$((1280 * S))
SCREEN_H=$((1024 * S))
# sway centres a window at half pixels where the free height is odd; a row less keeps the
# window at X11's place, and on whole pixels.
[ "$SERVER" = x11 ] || SCREEN_H=$((1023 * S))
GAME_W=648
GAME_H=511
WORK=$(mktemp -d)
GAME_PID=""
XVFB_PID=""
WM_PID=""
SWAY_PID=""
POINTER_PID=""
KEYBOARD_PID=""
RUNTIME=""
WINDOW=""
# SDL's audio driver for the game; a test that listens sets "disk" and SDL_DISKAUDIOFILE.
GAME_AUDIO=dummy
WIN_X=0
WIN_Y=0

# On failure the last screenshot is kept as a PNG, to see what the game showed.
fail() {
    echo "FAIL: $*" >&2
    if [ -s "$WORK/shot.rgb" ]; then
        local kept
        kept="${TMPDIR:-/tmp}/vorn-$(basename "$0" .sh)-failed.png"
        $CONVERT -size ${SCREEN_W}x${SCREEN_H} -depth 8 "rgb:$WORK/shot.rgb" "$kept" &&
            echo "last screenshot: $kept" >&2
    fi
    exit 1
}

cleanup() {
    [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null
    [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    local pid
    for pid in "$KEYBOARD_PID" "$POINTER_PID" "$SWAY_PID"; do
        [ -n "$pid" ] && kill "$pid" 2>/dev/null
    done
    [ -n "$RUNTIME" ] && rm -rf "$RUNTIME"
    rm -rf "$WORK"
}
trap cleanup EXIT
# What sway needs beyond that.
[ "$SERVER" = x11 ] || . "$(dirname "${BASH_SOURCE[0]}")/../wayland/sway.sh"

# poll SECONDS COMMAND...: runs COMMAND every 50 ms until it succeeds; fails when it has
# not within SECONDS. It fails only after a try that began once the time was up: on a busy
# machine one try (screenshots, pictures compared) can take longer than all of SECONDS, and
# a try that began before then may have looked too early.
poll() {
    local limit=$1
    shift
    local end=$((SECONDS + limit)) began
    while :; do
        began=$SECONDS
        "$@" && return 0
        [ "$began" -le "$end" ] || return 1
        sleep 0.05
    done
}

# A display number nobody uses, and Xvfb on it. -noreset: a server resets when its last
# client leaves and drops every connection still being set up, so a screenshot or a search
# that ends just as the game connects would otherwise end the game before its window opens.
start_display() {
    case $SERVER in
    x11) start_xvfb ;;
    sway) start_sway ;;
    *) fail "VORN_TEST_SERVER is x11 or sway, not $SERVER" ;;
    esac
}

start_xvfb() {
    exec 9>"$WORK/displayfd"
    Xvfb -displayfd 9 -screen 0 ${SCREEN_W}x${SCREEN_H}x${SCREEN_DEPTH:-24} -nolisten tcp -noreset >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    exec 9>&-
    poll 30 test -s "$WORK/displayfd" || fail "Xvfb did not start"
    local n
    n=$(head -n1 "$WORK/displayfd")
    [ -n "$n" ] || fail "Xvfb did not start"
    export DISPLAY=":$n"
    [ "$S" = 1 ] || xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER \
        "$(printf 'Xft.dpi:\t%d\n' $((96 * S)))" || fail "no Xft.dpi on the display"
}

# openbox runs its --startup command once it manages the screen. Its
# _NET_SUPPORTING_WM_CHECK is set earlier, and on a busy machine a window mapped in between
# can stay unmapped for good, so that is no sign that openbox is ready.
start_window_manager() {
    [ "$SERVER" = x11 ] || return 0 # sway manages its windows itself
    openbox --startup "touch $WORK/wm-ready" >"$WORK/openbox.log" 2>&1 &
    WM_PID=$!
    poll 30 test -e "$WORK/wm-ready" || fail "openbox did not start"
}

# read_geometry: WIN_X, WIN_Y, WIN_WIDTH, WIN_HEIGHT of the game's window on the screen.
read_geometry() {
    local geometry
    geometry=$(window_geometry)
    local WINDOW X Y WIDTH HEIGHT SCREEN
    eval "$geometry"
    WIN_X=$X
    WIN_Y=$Y
    WIN_WIDTH=$WIDTH
    WIN_HEIGHT=$HEIGHT
}

# window_geometry: X=, Y=, WIDTH=, HEIGHT= of the game's window, one a line, for eval.
window_geometry() {
    if [ "$SERVER" = x11 ]; then
        xdotool getwindowgeometry --shell "$WINDOW"
    else
        sway_geometry
    fi
}

# The title bar's light top row is the first thing every frame draws.
window_drawn() {
    read_geometry
    shot
    [ "$(wpixel 10 0)" = "#E0E0E0" ]
}

# copy_game BUILD: a folder of the test's own holding BUILD's vorn and the pictures, so the
# game's "Option" goes there and not into the build; prints its path.
copy_game() {
    local folder="$WORK/game"
    mkdir -p "$folder"
    cp "$1/vorn" "$folder/" || fail "no vorn in $1"
    cp -r "$1/res" "$folder/" || fail "no res in $1"
    echo "$folder"
}

# A search can fail at once when a window goes while it walks the tree (openbox makes and
# drops windows of its own), so it is asked again until the game's window shows.
window_found() {
    if [ "$SERVER" = x11 ]; then
        WINDOW=$(xdotool search --onlyvisible --name '^VORN$' 2>/dev/null | head -n1)
    else
        WINDOW=$(sway_window VORN)
    fi
    [ -n "$WINDOW" ]
}

# find_window: WINDOW is the game's window, or fails after a minute.
find_window() {
    poll 60 window_found
}

# start_game FOLDER: runs FOLDER/vorn with FOLDER as its working directory, and waits
# until its window shows a drawn frame.
start_game() {
    local folder=$1
    if [ "$SERVER" = x11 ]; then
        (cd "$folder" && SDL_AUDIODRIVER=$GAME_AUDIO exec ./vorn) &
    else
        sway_start_game "$folder"
    fi
    GAME_PID=$!
    find_window || fail "no window; the game $(game_running && echo "still runs" || echo "has ended")"
    poll 30 window_drawn || fail "the window shows no frame"
    [ "$SERVER" = x11 ] || [ "$S" = 1 ] || poll 10 sway_game_scaled ||
        fail "the game gives sway no buffer at scale $S, so sway doubles a 1x one"
}

# skip REASON: this test cannot run on this display server (ctest counts status 77 as skipped).
skip() {
    echo "skipped on $SERVER: $*"
    exit 77
}

# Whether the display server lets a client minimize itself (sway ignores it).
can_minimize() {
    [ "$SERVER" = x11 ]
}

focused_window() {
    if [ "$SERVER" = x11 ]; then xdotool getwindowfocus; else sway_focused; fi
}

game_running() {
    [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2>/dev/null
}

# shot [NAME]: the whole screen as raw RGB into $WORK/NAME.rgb (NAME defaults to "shot").
shot() {
    if [ "$SERVER" = x11 ]; then
        $IMPORT -window root -depth 8 "rgb:$WORK/${1:-shot}.rgb"
    else
        sway_shot "${1:-shot}"
    fi
}

# pixel X Y [NAME]: "#RRGGBB" of a screenshot at screen position (X, Y).
pixel() {
    local offset=$((($2 * SCREEN_W + $1) * 3))
    printf '#%s' "$(od -An -tx1 -j "$offset" -N3 "$WORK/${3:-shot}.rgb" | tr -d ' \n' |
        tr a-f A-F)"
}

# wpixel X Y [NAME]: the same at window position (X, Y), the window where read_geometry
# last found it.
wpixel() {
    pixel $((WIN_X + $1 * S)) $((WIN_Y + $2 * S)) "${3:-shot}"
}

expect_pixel() {
    local got
    got=$(pixel "$1" "$2")
    [ "$got" = "$3" ] || fail "pixel ($1, $2) is $got, expected $3"
}

expect_wpixel() {
    local got
    got=$(wpixel "$1" "$2")
    [ "$got" = "$3" ] || fail "window pixel ($1, $2) is $got, expected $3"
}

# crop NAME X Y W H: the window area (X, Y, W x H) of screenshot NAME as $WORK/NAME-X-Y.ppm;
# prints that path.
crop() {
    local out="$WORK/$1-$2-$3.ppm"
    $CONVERT -size ${SCREEN_W}x${SCREEN_H} -depth 8 "rgb:$WORK/$1.rgb" \
        -crop "$(($4 * S))x$(($5 * S))+$((WIN_X + $2 * S))+$((WIN_Y + $3 * S))" +repage \
        -sample "$4x$5" "$out"
    echo "$out"
}

# differing A B [FUZZ]: how many pixels of two pictures of one size differ by more than
# FUZZ (a percentage; 0 by default).
differing() {
    $COMPARE -metric AE -fuzz "${3:-0}%" "$1" "$2" null: 2>&1 | cut -d' ' -f1
}

same_shots() {
    cmp -s "$WORK/$1.rgb" "$WORK/$2.rgb"
}

# Two screenshots in a row that are equal: nothing moves on the screen.
screen_settled() {
    shot settle-a
    sleep 0.1
    shot settle-b
    same_shots settle-a settle-b
}

# pointer_to X Y: the pointer to window position (X, Y). The game takes a move only as a
# step from the one before, and the first step into the window only as entering it, so
# the pointer arrives by three small steps.
pointer_to() {
    mouse_to $((WIN_X + ($1 - 3) * S)) $((WIN_Y + $2 * S))
    local _
    for _ in 1 2 3; do
        mouse_by "$S" 0
    done
}

# The pointer and the keyboard, on either display server. Positions are the screen's, in
# device pixels. mouse_to X Y: the pointer straight there; mouse_by DX DY: moved by a
# device's step.
mouse_to() {
    if [ "$SERVER" = x11 ]; then xdotool mousemove "$1" "$2"; else pointer move "$1" "$2"; fi
}

mouse_by() {
    if [ "$SERVER" = x11 ]; then xdotool mousemove_relative -- "$1" "$2"; else pointer by "$1" "$2"; fi
}

mouse_down() {
    if [ "$SERVER" = x11 ]; then xdotool mousedown "$1"; else pointer down "$1"; fi
}

mouse_up() {
    if [ "$SERVER" = x11 ]; then xdotool mouseup "$1"; else pointer up "$1"; fi
}

click() {
    if [ "$SERVER" = x11 ]; then xdotool click "${1:-1}"; else pointer click "${1:-1}"; fi
}

# press_to_drag: the left button pressed where the pointer is, on the title strip; the
# window then follows the pointer's whole path from the press. On X11 the game moves it
# itself; on Wayland the game asks for the compositor's move as the press reaches it, and a
# motion sent before that request arrives would move only the pointer: so the press waits
# until the game's protocol log holds one more move request, however long a busy machine
# takes, and a moment more for it to reach the compositor.
press_to_drag() {
    if [ "$SERVER" = x11 ]; then
        mouse_down 1
        return
    fi
    local before
    before=$(moves_asked)
    mouse_down 1
    poll 10 moves_asked_since "$before" || fail "the press on the title strip asked for no move"
    sleep 0.05
}

moves_asked() {
    grep -c 'xdg_toplevel@[0-9]*\.move(' "$WORK/wayland.log" 2>/dev/null || true
}

moves_asked_since() {
    [ "$(moves_asked)" -gt "$1" ]
}

# Two clicks of the left button 40 ms apart.
double_click() {
    if [ "$SERVER" = x11 ]; then
        xdotool click --repeat 2 --delay 40 1
    else
        pointer click 1 sleep 40 click 1
    fi
}

# key NAME: a key pressed and let go (NAME as X11 names keysyms).
key() {
    if [ "$SERVER" = x11 ]; then xdotool key "$1"; else keyboard key "$1"; fi
}

# key_down NAME holds the key until key_up.
key_down() {
    if [ "$SERVER" = x11 ]; then xdotool keydown "$1"; else keyboard down "$1"; fi
}

key_up() {
    if [ "$SERVER" = x11 ]; then xdotool keyup "$1"; else keyboard up "$1"; fi
}

# Escape is read from the key state once a frame: hold it until the game has gone.
press_escape() {
    key_down Escape
    poll 30 eval '! game_running'
    key_up Escape
}

# wait_exit: the game's exit status, or fail after a few seconds.
wait_exit() {
    poll 30 eval '! game_running' || fail "the game did not end"
    wait "$GAME_PID"
    local status=$?
    GAME_PID=""
    return $status
}

# marker_column: the columns over which a new screenshot shows the marker ("none" for none).
marker_column() {
    shot
    local c found=""
    for c in 0 1 2 3 4 5 6; do
        marker_over $c && found="$found$c"
    done
    echo "${found:-none}"
}

# lit_outline: which title-bar button of a new screenshot has its outline lit: "none",
# "minimize" or "close" (the colours of the buttons' outer edges where it is none of them).
lit_outline() {
    shot
    local edges
    edges="$(wpixel 593 5),$(wpixel 645 5)"
    case "$edges" in
    "#000000,#000000") echo none ;;
    "#FFFFFF,#000000") echo minimize ;;
    "#000000,#FFFFFF") echo close ;;
    *) echo "$edges" ;;
    esac
}

# warp X Y: the pointer straight to window position (X, Y) in one jump, as a warp does: no
# device moves in between.
warp() {
    mouse_to $((WIN_X + $1 * S)) $((WIN_Y + $2 * S))
}

# move_by DX DY: the pointer by (DX, DY) picture pixels, in one device step.
move_by() {
    mouse_by $(($1 * S)) $(($2 * S))
}

shows() {
    [ "$($1)" = "$2" ]
}

# follow_warps STATE "X Y EXPECTED"...: for each entry, warps the pointer to window position
# (X, Y) and waits until STATE (a command that prints what the window shows) prints EXPECTED.
# An EXPECTED of "=" is a warp that changes nothing: once the screen has settled, STATE still
# prints what it did before.
follow_warps() {
    local state=$1
    shift
    local entry x y expected last=""
    for entry in "$@"; do
        read -r x y expected <<<"$entry"
        warp "$x" "$y"
        if [ "$expected" = "=" ]; then
            poll 30 screen_settled || fail "the screen does not settle after a warp to ($x, $y)"
            shows "$state" "$last" || fail "$state: $($state) after a warp to ($x, $y), expected it to stay $last"
        else
            poll 30 shows "$state" "$expected" ||
                fail "$state: $($state) after a warp to ($x, $y), expected $expected"
            last=$expected
        fi
    done
}

# The hover rules by warps alone, after the pointer is known to be inside the window. Both
# sides of every boundary of the column strips (each warp moves the marker to another column,
# or keeps it where the rules keep it), and of the title strip; the pointer ends over column 3.
warp_over_column_boundaries() {
    follow_warps marker_column "320 200 3" "194 200 1" "193 200 0" "246 200 2" "245 200 1" \
        "298 200 3" "297 200 2" "350 200 4" "349 200 3" "402 200 5" "401 200 4" "454 200 6" \
        "453 200 5" "142 200 0" "141 200 =" "505 200 6" "506 200 =" "300 30 =" "300 31 3"
}

# Onto the title-bar buttons and off them by warps: both sides of the edges between the drag
# band, minimize and close; off to the drag band and out of the window. The first warp back
# in only enters, which lights nothing.
warp_over_buttons() {
    follow_warps lit_outline "300 10 none" "594 10 minimize" "593 10 none" "619 10 close" \
        "618 10 minimize" "647 10 close" "606 10 minimize" "300 10 none" "632 10 close" \
        "$((GAME_W + 40)) 10 none" "625 10 =" "633 10 close" "632 40 =" "300 10 none"
}

# press_lost_while_minimized: a press whose release never comes to the window. Pressed on
# the title bar, the window minimized from outside, the button let go while it is away, the
# window brought back: the press ended when the window went, so afterwards the pointer moves
# the pointer, not the window, and the next drag works and ends as usual.
window_map_state() {
    xwininfo -id "$WINDOW" | sed -n 's/^ *Map State: *//p'
}

position_is() {
    read_geometry
    [ "$WIN_X,$WIN_Y" = "$1,$2" ]
}

press_lost_while_minimized() {
    read_geometry
    [ "$(marker_column)" != 3 ] || fail "the marker is over column 3 already, so it cannot show a move there"
    # The drag runs: the window follows the pointer while the button is held.
    local start_x=$WIN_X start_y=$WIN_Y left_x left_y
    pointer_to 200 12
    mouse_down 1
    move_by 8 -4
    poll 30 position_is $((start_x + 8 * S)) $((start_y - 4 * S)) ||
        fail "window at ($WIN_X, $WIN_Y) during the drag, expected ($((start_x + 8 * S)), $((start_y - 4 * S)))"

    xdotool windowminimize "$WINDOW"
    poll 30 eval '[ "$(window_map_state)" = IsUnMapped ]' || fail "not minimized: $(window_map_state)"
    mouse_up 1
    xdotool windowactivate "$WINDOW"
    poll 30 eval '[ "$(window_map_state)" = IsViewable ]' || fail "not restored: $(window_map_state)"
    poll 30 window_drawn || fail "no frame after the restore"
    left_x=$WIN_X
    left_y=$WIN_Y

    # The pointer moves over the window, by device steps and by warps: the marker and the
    # outlines follow it, and the window stays. A window that follows the pointer keeps the
    # pointer's window position, so the marker would not move.
    moved_or_marker_over_3() {
        read_geometry
        [ "$WIN_X,$WIN_Y" != "$left_x,$left_y" ] || [ "$(marker_column)" = 3 ]
    }
    pointer_to 300 200
    poll 30 moved_or_marker_over_3 || fail "the marker does not follow the pointer: $(marker_column)"
    position_is "$left_x" "$left_y" ||
        fail "the window followed the pointer after the restore: at ($WIN_X, $WIN_Y), not ($left_x, $left_y)"
    pointer_to 632 10
    poll 30 shows lit_outline close || fail "the close outline does not light: $(lit_outline)"
    warp 606 10
    poll 30 shows lit_outline minimize || fail "the minimize outline does not light: $(lit_outline)"
    position_is "$left_x" "$left_y" ||
        fail "the window followed the pointer after the restore: at ($WIN_X, $WIN_Y), not ($left_x, $left_y)"

    # And the next click is a click: a drag by the title bar works again and ends with its release.
    pointer_to 200 12
    mouse_down 1
    move_by 5 3
    poll 30 position_is $((left_x + 5 * S)) $((left_y + 3 * S)) || fail "no drag after the restore"
    mouse_up 1
    pointer_to 632 10
    poll 30 shows lit_outline close || fail "the close outline does not light after the drag"
    position_is $((left_x + 5 * S)) $((left_y + 3 * S)) || fail "the window moved after the release"
}

# bmp_crop FILE X Y W H: area (X, Y, W x H) of a 24-bit BMP as $WORK/NAME-X-Y.ppm; prints
# that path.
bmp_crop() {
    local out
    out="$WORK/$(basename "$1" .bmp)-$2-$3.ppm"
    $CONVERT "$1" -crop "$4x$5+$2+$3" +repage "$out"
    echo "$out"
}

# matches_window NAME X Y PICTURE: whether window area (X, Y) of screenshot NAME shows
# PICTURE (a PPM of the area's size) pixel for pixel.
matches_window() {
    local size
    size=$($CONVERT "$4" -format '%wx%h' info:)
    [ "$(differing "$(crop "$1" "$2" "$3" "${size%x*}" "${size#*x}")" "$4")" = 0 ]
}

# The board as the window shows it, for tests that play.

# cell C R: "h" (human, red), "c" (computer, blue) or "." for the hole of column C, row R
# (0 at the bottom) in screenshot "shot". A piece's disc lets the dark hole show through,
# so the colour's cast is what tells.
cell() {
    local p
    p=$(wpixel $((168 + 52 * $1)) $((136 + 52 * (5 - $2))))
    local r=$((16#${p:1:2})) b=$((16#${p:5:2}))
    if [ $((r - b)) -gt 60 ]; then
        echo h
    elif [ $((b - r)) -gt 60 ]; then
        echo c
    else
        echo .
    fi
}

# read_board: BOARD[C * 6 + R] for all cells of screenshot "shot"; PIECES, their number.
read_board() {
    PIECES=0
    local c r
    for c in 0 1 2 3 4 5 6; do
        for r in 0 1 2 3 4 5; do
            BOARD[c * 6 + r]=$(cell $c $r)
            [ "${BOARD[c * 6 + r]}" = . ] || PIECES=$((PIECES + 1))
        done
    done
}

# click_open_column PRESS SETTLED: a click into the first column of BOARD that is not full,
# 4 pixels below or above the press before it (PRESS counts the presses: two within 2 pixels
# and the double-click time are a double click, which plays nothing); then waits until
# SETTLED PIECES COLUMN holds, PIECES as BOARD had them. COLUMN is the column clicked. False
# when every column is full.
click_open_column() {
    local c before=$PIECES
    COLUMN=""
    for c in 0 1 2 3 4 5 6; do
        [ "${BOARD[c * 6 + 5]}" = . ] && COLUMN=$c && break
    done
    [ -n "$COLUMN" ] || return 1
    pointer_to $((168 + 52 * COLUMN)) $((90 + 4 * ($1 % 2)))
    click
    poll 20 "$2" "$before" "$COLUMN" ||
        fail "press $(($1 + 1)) into column $COLUMN did not settle ($PIECES pieces)"
}

# The marker: the human's red piece above column C.
marker_over() {
    local p
    p=$(wpixel $((168 + 52 * $1)) 79)
    [ $((16#${p:1:2} - 16#${p:5:2})) -gt 60 ]
}
