#!/usr/bin/env bash
# The game's first frame under a compositing manager (xfwm4 with its compositor on): from
# the moment the window is mapped the screen is read every millisecond until the window's
# picture has shown for half a second, in five starts; no read may show the window's area
# black. The desktop is a colour of its own, so that a window not yet painted is no black
# either.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/wm.bash"
[ "$SERVER" = x11 ] || skip "the compositing manager is X11's"
folder=$(copy_game "$1")

start_display
"$1/tests/xprobe" desktop 3366CC || fail "no desktop colour"
start_wm xfwm4 "$1"
poll 30 "$XPROBE" compositing || fail "xfwm4 does not composite: $(tail -n 3 "$WORK/wm.log")"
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
echo "first frame: never black under xfwm4's compositor: ok"
