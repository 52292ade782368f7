# Shared by the real-window tests: an Xvfb display of our own, the game started on it,
# screenshots and pixels. Source it; call start_display, then start_game.
set -u

CONVERT=/usr/bin/convert
IMPORT=/usr/bin/import
SCREEN_W=1280
SCREEN_H=1024
WORK=$(mktemp -d)
GAME_PID=""
XVFB_PID=""
WM_PID=""

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cleanup() {
    [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null
    [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT

# A display number nobody uses, and Xvfb on it.
start_display() {
    exec 9>"$WORK/displayfd"
    Xvfb -displayfd 9 -screen 0 ${SCREEN_W}x${SCREEN_H}x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 100); do
        [ -s "$WORK/displayfd" ] && break
        sleep 0.05
    done
    local n
    n=$(head -n1 "$WORK/displayfd")
    [ -n "$n" ] || fail "Xvfb did not start"
    export DISPLAY=":$n"
}

start_window_manager() {
    openbox >"$WORK/openbox.log" 2>&1 &
    WM_PID=$!
    sleep 0.5
}

# start_game FOLDER: runs FOLDER/vorn with FOLDER as its working directory.
start_game() {
    local folder=$1
    (cd "$folder" && SDL_AUDIODRIVER=dummy exec ./vorn) &
    GAME_PID=$!
    WINDOW=$(xdotool search --sync --onlyvisible --name '^VORN$' | head -n1)
    [ -n "$WINDOW" ] || fail "no window"
    sleep 0.3
}

window_geometry() {
    xdotool getwindowgeometry --shell "$WINDOW"
}

shot() {
    $IMPORT -window root "$WORK/shot.png"
}

# pixel X Y: "#RRGGBB" of the last screenshot at screen position (X, Y).
pixel() {
    $CONVERT "$WORK/shot.png" -crop "1x1+$1+$2" -depth 8 txt:- | tail -n1 |
        grep -o '#[0-9A-F]\{6\}' | head -n1
}

expect_pixel() {
    local got
    got=$(pixel "$1" "$2")
    [ "$got" = "$3" ] || fail "pixel ($1, $2) is $got, expected $3"
}

# Escape is read once a frame: hold it long enough for a frame to see it.
press_escape() {
    xdotool keydown Escape
    sleep 0.2
    xdotool keyup Escape
}

# wait_exit: the game's exit status, or fail after a few seconds.
wait_exit() {
    for _ in $(seq 100); do
        if ! kill -0 "$GAME_PID" 2>/dev/null; then
            wait "$GAME_PID"
            local status=$?
            GAME_PID=""
            return $status
        fi
        sleep 0.05
    done
    fail "the game did not end"
}
