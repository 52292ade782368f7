#!/usr/bin/env bash
# A display of 8 bits a pixel, whose default visual is a colour map (PseudoColor): the game
# shows its picture through the display's true-colour visual, each pixel as near as 3, 3 and
# 2 bits of red, green and blue come, or ends with status 1 and says why; never a black
# window. The colours it should show are read off the same game on a display of 24 bits.
. "$(dirname "$0")/lib.sh"
[ "$SERVER" = x11 ] || skip "a display of 8 bits is Xvfb's"
folder=$(copy_game "$1")
# Window positions: the title bar, the border, the background, the board, the buttons.
POINTS="10,0 10,26 1,300 60,100 300,60 500,450 160,140 320,300 600,480 630,10"

start_display
start_game "$folder"
read_geometry
shot
want=()
for p in $POINTS; do want+=("$(wpixel "${p%,*}" "${p#*,}")"); done
press_escape
wait_exit || fail "exit status $? on 24 bits"
kill "$XVFB_PID"
wait "$XVFB_PID" 2>/dev/null
XVFB_PID=""

SCREEN_DEPTH=8 start_display
(cd "$folder" && exec ./vorn) 2>"$WORK/err.log" &
GAME_PID=$!
ended_with_word() {
    wait_exit
    local status=$?
    [ "$status" = 1 ] || fail "status $status on 8 bits"
    grep -q '^vorn: ' "$WORK/err.log" || fail "ended on 8 bits, and no word why"
    echo "eight bit: status 1, $(grep '^vorn: ' "$WORK/err.log" | head -n 1)"
    exit 0
}
poll 60 eval 'window_found || ! game_running'
game_running || ended_with_word
# A channel of 8 bits as the display keeps it in BITS bits and gives it back.
kept() {
    local v=$((16#$1)) bits=$2
    local top=$(((1 << bits) - 1))
    echo $((((v >> (8 - bits)) * 255 + top / 2) / top))
}
near() {
    local d=$(($1 - $2))
    [ "${d#-}" -le 3 ]
}
# The window's own pixels, through its own visual: the root's colour map would read them
# as indices.
window_shot() {
    $IMPORT -window "$WINDOW" -depth 8 "rgb:$WORK/window.rgb"
}
# own_pixel X Y: "#RRGGBB" of the window's shot at window position (X, Y).
own_pixel() {
    printf '#%s' "$(od -An -tx1 -j $((($2 * S * GAME_W * S + $1 * S) * 3)) -N3 "$WORK/window.rgb" |
        tr -d ' \n' | tr a-f A-F)"
}
# Every point shows the colour of the 24-bit picture as 3-3-2 bits keep it.
shows_picture() {
    window_shot || return 1
    local i=0 p got w
    for p in $POINTS; do
        got=$(own_pixel "${p%,*}" "${p#*,}")
        w=${want[i]}
        near $((16#${got:1:2})) "$(kept "${w:1:2}" 3)" &&
            near $((16#${got:3:2})) "$(kept "${w:3:2}" 3)" &&
            near $((16#${got:5:2})) "$(kept "${w:5:2}" 2)" || return 1
        i=$((i + 1))
    done
}
if ! poll 30 eval 'shows_picture || ! game_running'; then
    i=0
    for p in $POINTS; do
        echo "($p): $(own_pixel "${p%,*}" "${p#*,}"), on 24 bits ${want[i]}" >&2
        i=$((i + 1))
    done
    fail "the window on 8 bits does not show the picture"
fi
game_running || ended_with_word
press_escape
wait_exit || fail "exit status $? on 8 bits"
echo "eight bit: the picture through the display's true-colour visual: ok"
