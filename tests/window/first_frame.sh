#!/usr/bin/env bash
# The game's first frame under compositing managers, each on a display of its own, both at
# once: xfwm4 with its compositor on, and kwin_x11 (on OpenGL).
#   first_frame.sh BUILD            both
#   first_frame.sh BUILD MANAGER    one of them
# From the moment the window is mapped the screen is read every millisecond until the
# window's picture has shown for half a second, in five starts; no read may show the
# window's area black. The desktop is a colour of its own, so that a window not yet painted
# is no black either.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/wm.bash"
[ "$SERVER" = x11 ] || skip "the compositing managers are X11's"
MANAGERS="xfwm4 kwin_x11"

if [ $# -lt 2 ]; then
    # shellcheck disable=SC2086
    side_by_side all "$0" "$1" $MANAGERS
    echo "first frame: never black: ok"
    exit 0
fi
MANAGER=$2
folder=$(copy_game "$1")

start_display
"$1/tests/xprobe" desktop 3366CC || fail "no desktop colour"
start_wm "$MANAGER" "$1"
poll 30 "$XPROBE" compositing || fail "$MANAGER does not composite: $(tail -n 3 "$WORK/wm.log")"
for start in 1 2 3 4 5; do
    "$XPROBE" first-frames VORN 20 >"$WORK/frames.log" &
    watch=$!
    poll 10 grep -q watching "$WORK/frames.log" || fail "the screen is not watched"
    (cd "$folder" && SDL_AUDIODRIVER=dummy exec ./vorn) &
    GAME_PID=$!
    wait "$watch"
    status=$?
    [ "$status" != 2 ] || fail "start $start: the window was not seen: $(tail -n 1 "$WORK/frames.log")"
    [ "$status" = 0 ] || fail "start $start: the window's area black: $(tail -n 1 "$WORK/frames.log")"
    echo "start $start: $(tail -n 1 "$WORK/frames.log")"
    find_window || fail "no window"
    press_escape
    wait_exit || fail "exit status $?"
done
echo "first frame: never black under $MANAGER's compositor: ok"
