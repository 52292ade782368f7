#!/usr/bin/env bash
# On a display that asks for 2x (Xft.dpi 192) the window is 1296 x 1022, and what it shows
# after the same steps (a move played, the settings screen, a drag by the title bar) is the
# picture of a 1x display with every pixel doubled, exactly.
#   scaled.sh BUILD         the Linux program
#   scaled.sh BUILD wine    the Windows one under wine, at 192 DPI (LogPixels); needs
#                           WINEPREFIX set to a ready prefix
. "$(dirname "$0")/lib.sh"
wine=${2:-}

# The doubled screenshots of X11's scaled display; on sway, every screenshot of the suite at
# scale 2 is checked to be doubled.
[ "$SERVER" = x11 ] || skip "the scaled runs are X11's"
# The test sets the scale of each of its two runs itself.
[ "$S" = 1 ] || {
    echo "scaled: runs at 1x and 2x of its own"
    exit 0
}
if [ -n "$wine" ]; then
    [ -n "${WINEPREFIX:-}" ] || fail "WINEPREFIX is not set"
    folder="$WORK/vorn"
    mkdir -p "$folder"
    cp "$1/vorn.exe" "$folder/" || fail "no vorn.exe in $1"
    cp -r "$1/res" "$folder/res"
else
    folder=$(copy_game "$1")
fi

# The density wine gives its programs, read when they start; none is 96 DPI.
log_pixels() {
    if [ -n "$1" ]; then
        wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f
    else
        wine reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f
    fi >/dev/null 2>&1
    wineserver -w
}

start_program() {
    if [ -z "$wine" ]; then
        start_game "$folder"
        return
    fi
    (cd "$folder" && exec wine ./vorn.exe) &
    GAME_PID=$!
    find_window || fail "no window"
    poll 30 window_drawn || fail "the window shows no frame"
}

# window_shot NAME: the window's area of a new screenshot, in device pixels, as $WORK/NAME.ppm.
window_shot() {
    read_geometry
    shot
    $CONVERT -size ${SCREEN_W}x${SCREEN_H} -depth 8 "rgb:$WORK/shot.rgb" \
        -crop "${WIN_WIDTH}x$WIN_HEIGHT+$WIN_X+$WIN_Y" +repage "$WORK/$1.ppm"
}

two_pieces() {
    shot
    read_board
    [ "$PIECES" = 2 ] && screen_settled
}

position_is() {
    read_geometry
    [ "$WIN_X,$WIN_Y" = "$1,$2" ]
}

# play NAME: the steps on a new display at scale S, each step's window kept as NAME-STEP.
play() {
    SCREEN_W=$((1280 * S))
    SCREEN_H=$((1024 * S))
    start_display
    start_window_manager
    start_program
    read_geometry
    [ "$WIN_WIDTH x $WIN_HEIGHT" = "$((GAME_W * S)) x $((GAME_H * S))" ] ||
        fail "at ${S}x the window is $WIN_WIDTH x $WIN_HEIGHT"

    pointer_to 324 200
    click
    poll 30 two_pieces || fail "at ${S}x the move and its answer do not settle ($PIECES pieces)"
    window_shot "$1-game"

    pointer_to 595 490 # the gear
    click
    poll 30 screen_settled || fail "at ${S}x the settings screen does not settle"
    window_shot "$1-settings"

    local x=$WIN_X y=$WIN_Y
    pointer_to 200 12
    xdotool mousedown 1
    move_by 30 -7
    move_by -9 21
    xdotool mouseup 1
    poll 30 position_is $((x + 21 * S)) $((y + 14 * S)) ||
        fail "at ${S}x the drag took the window from ($x, $y) to ($WIN_X, $WIN_Y)"
    pointer_to 300 12
    poll 30 screen_settled || fail "at ${S}x the window does not settle after the drag"
    window_shot "$1-drag"

    press_escape
    wait_exit || fail "at ${S}x the game ended with a failure"
    [ -z "$wine" ] || wineserver -k
    kill "$WM_PID" "$XVFB_PID" 2>/dev/null
    wait "$WM_PID" "$XVFB_PID" 2>/dev/null
    WM_PID=""
    XVFB_PID=""
}

# opened_at W H: the window opens at W x H on the display as it is, and ends with Escape.
opened_at() {
    start_program
    read_geometry
    [ "$WIN_WIDTH x $WIN_HEIGHT" = "$1 x $2" ] ||
        fail "$3: the window is $WIN_WIDTH x $WIN_HEIGHT, not $1 x $2"
    press_escape
    wait_exit || fail "$3: the game ended with a failure"
    [ -z "$wine" ] || wineserver -k
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
    XVFB_PID=""
}

if [ -z "$wine" ]; then
    # A settings daemon's scale on a display with no Xft.dpi.
    SCREEN_W=2560
    SCREEN_H=2048
    start_display
    printf 'Gdk/WindowScalingFactor 2\n' >"$WORK/xsettingsd.conf"
    xsettingsd -c "$WORK/xsettingsd.conf" >"$WORK/xsettingsd.log" 2>&1 &
    settings_pid=$!
    poll 30 grep -q "Took ownership" "$WORK/xsettingsd.log" || fail "xsettingsd did not start"
    opened_at 1296 1022 "XSETTINGS Gdk/WindowScalingFactor 2"
    kill "$settings_pid" 2>/dev/null
    # Xft.dpi 192 on a display too small for 2x.
    S=2
    SCREEN_W=1280
    SCREEN_H=1024
    start_display
    S=1
    opened_at 648 511 "Xft.dpi 192 on 1280 x 1024"
fi

if [ -n "$wine" ]; then
    # The window told that its monitor's DPI changed, on a display of its own.
    start_display
    wine "$1/tests/win32_tests.exe" --gtest_brief=1 --gtest_filter='Win32Scale.*' >"$WORK/dpi.log" 2>&1 ||
        fail "a change of DPI: $(grep -v '^\[' "$WORK/dpi.log" | head -n 20)"
    grep -q 'PASSED.*1 test' "$WORK/dpi.log" || fail "a change of DPI was not tested: $(cat "$WORK/dpi.log")"
    wineserver -k
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
    XVFB_PID=""
fi

play plain
rm -f "$folder/Option" # both runs start from the same skins
S=2
[ -z "$wine" ] || log_pixels 192
play doubled
[ -z "$wine" ] || log_pixels ""
for step in game settings drag; do
    $CONVERT "$WORK/plain-$step.ppm" -sample 200% "$WORK/expected-$step.ppm"
    n=$(differing "$WORK/doubled-$step.ppm" "$WORK/expected-$step.ppm")
    [ "$n" = 0 ] || {
        cp "$WORK/doubled-$step.ppm" "$WORK/expected-$step.ppm" "${TMPDIR:-/tmp}/"
        fail "after the $step step at 2x $n pixels differ from the 1x picture doubled" \
            "(kept as ${TMPDIR:-/tmp}/doubled-$step.ppm and expected-$step.ppm)"
    }
done
echo "scaled${wine:+ under wine}: 1296 x 1022, the game, the settings screen and a drag as at 1x, doubled: ok"
