#!/usr/bin/env bash
# The game under window managers that frame, border, tile and composite windows each in a
# way of their own, each on a display of its own, all at once:
#   window_managers.sh BUILD            every manager below
#   window_managers.sh BUILD MANAGER    one of them
# Under the managers that let a window move itself, a drag by the title bar (slow, fast, and
# a burst of 300 motions sent at once, the first one after the window is mapped again, and
# under fluxbox one whose press focuses the window)
# ends with the window exactly where the pointer's path says; minimize and restore, the close
# button and Escape work. Tiling managers float the window at its own size, and a window
# made larger than the picture shows it once, at its top-left, black beside it. The SDL build
# on a Wayland compositor shows its window or says why it cannot and ends with status 1.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/wm.bash"
[ "$SERVER" = x11 ] || skip "the window managers are X11's"
BUILD=$1

SDL=false
ldd "$BUILD/vorn" | grep -q libSDL2 && SDL=true
# Managers that move windows on request, and of them those that minimize.
MOVING="openbox fluxbox icewm twm dwm awesome fvwm3 xfwm4 metacity marco herbstluftwm mutter kwin_x11"
MINIMIZING="openbox fluxbox icewm twm awesome fvwm3 xfwm4 metacity marco herbstluftwm mutter kwin_x11"
MANAGERS="$MOVING spectrwm none"
$SDL && MANAGERS="$MANAGERS weston"

if [ $# -lt 2 ]; then
    # shellcheck disable=SC2086
    side_by_side 1 "$0" "$BUILD" $MANAGERS
    echo "window managers: ok"
    exit 0
fi
MANAGER=$2
in_list() {
    [[ " $2 " == *" $1 "* ]]
}

window_stays() {
    read_geometry
    local x=$WIN_X y=$WIN_Y
    sleep 0.2
    position_is_now "$x" "$y"
}

wm_state() {
    xprop -id "$WINDOW" WM_STATE | sed -n 's/^[[:space:]]*window state: *//p'
}

position_is_now() {
    read_geometry
    [ "$WIN_X,$WIN_Y" = "$1,$2" ]
}

# drag HOW STEPS DX DY: a drag by the title bar, STEPS moves of (DX, DY) picture pixels each
# (S device pixels each); HOW is "slow"
# (each move waits until the window has followed it), "fast" (one program each, sent as fast
# as they go) or "burst" (all queued at once by one program). The window must end moved by
# the whole path, and the pointer where it pressed in the window.
drag() {
    local how=$1 steps=$2 dx=$(($3 * S)) dy=$(($4 * S)) i
    # An inactive window reports no pointer motion, so a press that activates it would
    # not know where it was pressed: the drag starts in an active window. The start is read
    # once the window stays put: herbstluftwm draws a wider border around the active window
    # and moves it in its frame for that.
    xdotool windowfocus "$WINDOW"
    poll 10 eval '[ "$(xdotool getwindowfocus)" = "$WINDOW" ]' || fail "the window takes no focus"
    poll 10 window_stays || fail "the window does not stay put"
    local start_x=$WIN_X start_y=$WIN_Y
    pointer_to 200 12
    xdotool mousedown 1
    case $how in
    slow)
        for ((i = 1; i <= steps; i++)); do
            xdotool mousemove_relative -- "$dx" "$dy"
            poll 10 position_is_now $((start_x + i * dx)) $((start_y + i * dy)) ||
                fail "$how drag: step $i left the window at ($WIN_X, $WIN_Y), expected ($((start_x + i * dx)), $((start_y + i * dy)))"
        done
        ;;
    fast)
        for ((i = 1; i <= steps; i++)); do xdotool mousemove_relative -- "$dx" "$dy"; done
        ;;
    burst)
        local moves=()
        for ((i = 1; i <= steps; i++)); do moves+=(mousemove_relative -- "$dx" "$dy"); done
        xdotool "${moves[@]}"
        ;;
    esac
    local want_x=$((start_x + steps * dx)) want_y=$((start_y + steps * dy))
    poll 10 position_is_now $want_x $want_y ||
        fail "$how drag of $steps x ($dx, $dy): the window is at ($WIN_X, $WIN_Y), expected ($want_x, $want_y)"
    xdotool mouseup 1
    local X Y SCREEN WINDOW_UNDER
    eval "$(xdotool getmouselocation --shell | sed 's/^WINDOW=/WINDOW_UNDER=/')"
    [ "$((X - WIN_X)),$((Y - WIN_Y))" = "$((200 * S)),$((12 * S))" ] ||
        fail "$how drag: the pointer is at ($((X - WIN_X)), $((Y - WIN_Y))) in the window, not where it pressed"
}

# A drag that starts with a press into the window while another window has the focus, the
# pointer moved there from the minimize button unseen (an inactive window reports no
# motion): the press that activates the window acts where it happens, not on the minimize
# button.
drag_from_unfocused() {
    pointer_to 606 10
    poll 10 eval '[ "$(lit_outline)" = minimize ]' || fail "the minimize outline is not lit"
    xmessage -geometry +0+0 -name other other 2>/dev/null &
    local other_pid=$! other
    poll 10 eval 'other=$(xdotool search --classname "^other$" | head -n 1); [ -n "$other" ]' ||
        fail "no other window"
    poll 10 eval 'xdotool windowfocus "$other" && [ "$(xdotool getwindowfocus)" = "$other" ]' ||
        fail "the other window takes no focus"
    poll 10 eval '[ "$(lit_outline)" = none ]' || fail "the outline stays lit without the focus"
    poll 10 window_stays || fail "the window does not stay put"
    local start_x=$WIN_X start_y=$WIN_Y
    mouse_to $((WIN_X + 200 * S)) $((WIN_Y + 12 * S))
    mouse_down 1
    poll 10 eval '[ "$(xdotool getwindowfocus)" = "$WINDOW" ]' || fail "the press gave the window no focus: $(wm_state)"
    mouse_by $((10 * S)) $((5 * S))
    poll 10 position_is_now $((start_x + 10 * S)) $((start_y + 5 * S)) ||
        fail "drag from a press into the unfocused window: at ($WIN_X, $WIN_Y), $(wm_state), expected ($((start_x + 10 * S)), $((start_y + 5 * S)))"
    mouse_up 1
    kill "$other_pid"
    wait "$other_pid" 2>/dev/null
}

# The picture once at the top-left of a window of any size, black beside and below it.
picture_once() {
    poll 30 window_drawn || fail "no frame"
    [ "$WIN_WIDTH" -gt $(((GAME_W + 2) * S)) ] &&
        [ "$(wpixel $((GAME_W + 2)) 0)" != "#000000" ] && fail "beside the picture: $(wpixel $((GAME_W + 2)) 0)"
    [ "$WIN_HEIGHT" -gt $(((GAME_H + 2) * S)) ] &&
        [ "$(wpixel 10 $((GAME_H + 2)))" != "#000000" ] && fail "below the picture: $(wpixel 10 $((GAME_H + 2)))"
    return 0
}

quit_with() {
    if [ "$1" = close ]; then
        pointer_to 632 10
        click
    else
        press_escape
    fi
    wait_exit
    local status=$?
    [ "$status" = 0 ] || fail "exit status $status after $1"
}

# weston in a window of the test's own X display, which gives it a seat: SDL's Wayland
# driver crashes at start on a compositor without one (weston's headless backend).
on_wayland() {
    export XDG_RUNTIME_DIR="$WORK/runtime"
    mkdir -p -m 700 "$XDG_RUNTIME_DIR"
    start_display
    weston --backend=x11-backend.so --socket=vorn-test --idle-time=0 >"$WORK/weston.log" 2>&1 &
    WM_PID=$!
    poll 30 test -S "$XDG_RUNTIME_DIR/vorn-test" || fail "weston did not start: $(tail -n 3 "$WORK/weston.log")"
    local folder
    folder=$(copy_game "$BUILD")
    (cd "$folder" && env -u DISPLAY WAYLAND_DISPLAY=vorn-test WAYLAND_DEBUG=client \
        SDL_AUDIODRIVER=dummy ./vorn) >"$WORK/out.log" 2>"$WORK/err.log" &
    GAME_PID=$!
    # Shown: a buffer attached to a surface and committed.
    shown() {
        grep -q 'wl_surface@[0-9]*\.attach(wl_buffer@' "$WORK/err.log" &&
            grep -q 'wl_surface@[0-9]*\.commit()' "$WORK/err.log"
    }
    if poll 30 eval 'shown || ! game_running'; then :; fi
    if game_running; then
        shown || fail "the game runs under weston and shows nothing"
        echo "$MANAGER: shown"
        return
    fi
    wait "$GAME_PID"
    local status=$?
    GAME_PID=""
    [ "$status" = 1 ] || fail "status $status under weston"
    grep -v '^\[' "$WORK/err.log" | grep -q '^vorn: ' || fail "no message under weston: $(tail -n 3 "$WORK/err.log")"
    echo "$MANAGER: status 1, $(grep -v '^\[' "$WORK/err.log" | grep '^vorn: ' | head -n 1)"
}

if [ "$MANAGER" = weston ]; then
    on_wayland
    exit 0
fi

start_display
[ "$MANAGER" = none ] || start_wm "$MANAGER" "$BUILD"
folder=$(copy_game "$BUILD")
start_game "$folder"
read_geometry

if [ "$MANAGER" = none ]; then
    # Made larger by someone else, as a tiling manager does.
    xdotool windowsize "$WINDOW" $((1000 * S)) $((800 * S))
    poll 30 eval 'read_geometry && [ "$WIN_WIDTH" = $((1000 * S)) ]' || fail "not resized"
    picture_once
    quit_with escape
    echo "$MANAGER: ok"
    exit 0
fi

size="$((GAME_W * S)) x $((GAME_H * S))"
[ "$WIN_WIDTH x $WIN_HEIGHT" = "$size" ] || picture_once
[ "$WIN_WIDTH x $WIN_HEIGHT" = "$size" ] ||
    fail "the window is $WIN_WIDTH x $WIN_HEIGHT, not floating at its own size"
if ! in_list "$MANAGER" "$MOVING"; then
    quit_with escape
    echo "$MANAGER: ok"
    exit 0
fi

drag slow 10 20 15
# Click to focus: the press into an unfocused window is the one that focuses it.
[ "$MANAGER" = fluxbox ] && drag_from_unfocused
drag fast 20 -7 -4
# Towards the middle of the screen and back: managers keep windows on the screen (dwm puts
# one back in the middle that a move would take past the right or bottom edge).
read_geometry
bx=1 by=1
[ $((WIN_X + WIN_WIDTH / 2)) -le $((SCREEN_W / 2)) ] || bx=-1
[ $((WIN_Y + WIN_HEIGHT / 2)) -le $((SCREEN_H / 2)) ] || by=-1
drag burst 300 $bx $by
drag burst 300 $((-bx)) $((-by))

if in_list "$MANAGER" "$MINIMIZING"; then
    pointer_to 606 10
    click
    # Iconic: a compositing manager may keep a minimized window mapped (mutter).
    poll 30 eval '[ "$(wm_state)" = Iconic ]' || fail "not minimized: $(wm_state)"
    # Restored as a taskbar does, or by mapping it where the manager knows no activation.
    xdotool windowactivate "$WINDOW" 2>/dev/null || xdotool windowmap "$WINDOW"
    poll 30 eval '[ "$(wm_state)" = Normal ] && [ "$(window_map_state)" = IsViewable ]' ||
        fail "not restored: $(wm_state), $(window_map_state)"
    poll 30 window_drawn || fail "no frame after the restore"
    # The first drag after the window is mapped again.
    drag slow 5 -12 9
fi
quit_with close

start_game "$folder"
drag slow 3 10 10
quit_with escape
echo "$MANAGER: ok"
