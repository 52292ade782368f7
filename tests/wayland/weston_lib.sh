# Weston for the tests here that source this: its headless backend, or its X11 backend on
# our Xvfb (where it has a seat), run as the tests' unprivileged user as sway is. Weston's
# desktop shell places a new window at random, so the game's window is found by its picture:
# the first frame that the same game shows under X11, taken first (reference_frame).
# Pictures through weston's own screenshot interface (weston --debug) by our vorn_weston_shot
# (weston-screenshooter's PNG takes the undefined fourth byte of an XRGB window for alpha),
# or by import where weston is on Xvfb.
VORN_TEST_SERVER=x11
. "$(dirname "${BASH_SOURCE[0]}")/../window/lib.sh"
SCREEN_H=1023
grep -qa xdg_wm_base "$PROBES/vorn" 2>/dev/null || skip "$PROBES/vorn has no Wayland backend"
SWAY_USER=vorn-wayland-test
WESTON_PID=""
WESTON_BACKEND=""
trap '[ -n "$WESTON_PID" ] && kill "$WESTON_PID" 2>/dev/null; cleanup' EXIT

# reference_frame FOLDER: the game of FOLDER on an Xvfb of its own under X11, its first frame
# kept as $WORK/first.ppm; the game and the Xvfb end again. Its "Option" goes.
reference_frame() {
    start_display
    (cd "$1" && VORN_WINDOW_SYSTEM=x11 exec ./vorn) &
    GAME_PID=$!
    find_window || fail "no X11 window for the reference frame"
    poll 30 window_drawn || fail "no X11 frame for the reference"
    poll 30 screen_settled || fail "the X11 frame does not settle"
    read_geometry
    cp "$(crop settle-b 0 0 "$GAME_W" "$GAME_H")" "$WORK/first.ppm"
    kill "$GAME_PID" "$XVFB_PID"
    wait "$GAME_PID" "$XVFB_PID" 2>/dev/null
    GAME_PID=""
    XVFB_PID=""
    unset DISPLAY
    rm -f "$1/Option"
}

# start_weston headless|x11: weston on that backend, its output 1280 x 1023 (x11: a window
# at the top left of the Xvfb of DISPLAY), with WAYLAND_DISPLAY and XDG_RUNTIME_DIR set for
# the game.
start_weston() {
    WESTON_BACKEND=$1
    RUNTIME=$(mktemp -d /tmp/vorn-weston-XXXXXX)
    local as_user=()
    if [ "$(id -u)" = 0 ]; then
        id -u "$SWAY_USER" >/dev/null 2>&1 ||
            useradd --system --no-create-home --shell /usr/sbin/nologin "$SWAY_USER" 2>/dev/null ||
            id -u "$SWAY_USER" >/dev/null 2>&1 || fail "cannot make the user $SWAY_USER for weston"
        chown "$SWAY_USER:" "$RUNTIME"
        as_user=(setpriv --reuid="$SWAY_USER" --regid="$(id -g "$SWAY_USER")" --clear-groups)
    fi
    chmod 700 "$RUNTIME"
    "${as_user[@]}" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin XDG_RUNTIME_DIR="$RUNTIME" \
        ${DISPLAY:+DISPLAY="$DISPLAY"} weston --backend="$1-backend.so" --use-pixman --debug \
        --width=1280 --height=1023 --socket=vorn-weston --idle-time=0 \
        >"$WORK/weston.log" 2>&1 &
    WESTON_PID=$!
    export XDG_RUNTIME_DIR=$RUNTIME WAYLAND_DISPLAY=vorn-weston
    poll 30 test -S "$RUNTIME/vorn-weston" || fail "weston did not start: $(tail -n3 "$WORK/weston.log")"
}

# weston_shot: the screen as $WORK/shot.ppm, and as $WORK/shot.rgb for pixel and crop.
weston_shot() {
    if [ "$WESTON_BACKEND" = x11 ]; then
        $IMPORT -window root -depth 8 "ppm:$WORK/shot.ppm"
    else
        "$PROBES/vorn_weston_shot" "$WORK/shot.ppm" || return 1
    fi
    tail -c $((SCREEN_W * SCREEN_H * 3)) "$WORK/shot.ppm" >"$WORK/shot.rgb"
}

# first_frame_shown: a new screenshot shows the reference frame whole; WIN_X and WIN_Y are
# then where.
first_frame_shown() {
    weston_shot || return 1
    local place
    place=$("$PROBES/vorn_find_picture" "$WORK/shot.ppm" "$WORK/first.ppm") || return 1
    read -r WIN_X WIN_Y <<<"$place"
}

# start_weston_game FOLDER: the game of FOLDER on weston, until its first frame shows.
start_weston_game() {
    (cd "$1" && exec ./vorn) &
    GAME_PID=$!
    poll 30 first_frame_shown ||
        fail "weston never shows the game's first frame as X11 shows it; the game $(game_running && echo "still runs" || echo "has ended")"
}
