#!/usr/bin/env bash
# A whole game on the real window: the human clicks the first column that is not full
# until the game ends; the result picture that the board calls for shows at its place;
# a key press then clears the board and brings the marker back.
. "$(dirname "$0")/lib.sh"

start_display
folder=$(copy_game "$1")
start_game "$folder"
read_geometry

# The default background: the first of its folder in byte order.
background="$folder/res/bg/$(LC_ALL=C ls "$folder/res/bg" | head -n1)"

# has_line SIDE: whether SIDE holds 4 in a row on BOARD, in any of the four directions.
has_line() {
    local c r d i dc dr n
    for c in 0 1 2 3 4 5 6; do
        for r in 0 1 2 3 4 5; do
            for d in "1 0" "0 1" "1 1" "1 -1"; do
                read -r dc dr <<<"$d"
                n=0
                for i in 0 1 2 3; do
                    local x=$((c + i * dc)) y=$((r + i * dr))
                    [ $x -le 6 ] && [ $y -ge 0 ] && [ $y -le 5 ] || break
                    [ "${BOARD[x * 6 + y]}" = "$1" ] || break
                    n=$((n + 1))
                done
                [ $n = 4 ] && return 0
            done
        done
    done
    return 1
}

# Each result picture put with its alpha over the background at its place, as the
# window should show it. The game blends with a division by 256, so a shade of fuzz.
declare -A RESULT_X=([win]=165 [lost]=225 [draw]=233)
for name in win lost draw; do
    picture="$folder/res/message/$name.bmp"
    size=$($CONVERT "$picture" -format '%wx%h' info:)
    $CONVERT "$background" -crop "$size+$((RESULT_X[$name] - 4))+$((450 - 27))" +repage \
        "$picture" -compose over -composite "$WORK/expected-$name.ppm"
done

result_shown() {
    local name size
    for name in win lost draw; do
        size=$($CONVERT "$WORK/expected-$name.ppm" -format '%wx%h' info:)
        if [ "$(differing "$(crop shot "${RESULT_X[$name]}" 450 "${size%x*}" "${size#*x}")" \
            "$WORK/expected-$name.ppm" 1.5)" = 0 ]; then
            echo "$name"
            return 0
        fi
    done
    return 1
}

# After a click: back to the human with two more pieces, or the game over.
settled_after() {
    shot
    read_board
    result_shown >/dev/null && return 0
    [ "$PIECES" -ge $(($1 + 2)) ] && marker_over "$2"
}

shot
read_board
[ "$PIECES" = 0 ] || fail "$PIECES pieces before the first click"
marker_over 0 || fail "no marker over column 0 at the start"
result_shown >/dev/null && fail "a result picture before the game"

moves=0
while ! result_shown >/dev/null; do
    click_open_column "$moves" settled_after || fail "the board is full and no result shows"
    column=$COLUMN
    moves=$((moves + 1))
done

shown=$(result_shown)
if has_line h; then
    expected=win
elif has_line c; then
    expected=lost
elif [ "$PIECES" = 42 ]; then
    expected=draw
else
    fail "\"$shown\" shows, but nobody has a line and the board is not full"
fi
[ "$shown" = "$expected" ] || fail "\"$shown\" shows after $moves moves, the board calls for $expected"
marker_over "$column" && fail "the marker still shows after the game"

# Any key starts the next game.
key space
next_game() {
    shot
    read_board
    [ "$PIECES" = 0 ] && marker_over "$column" && ! result_shown >/dev/null
}
poll 30 next_game || fail "no new game after the key: $PIECES pieces, $(result_shown)"
echo "play game: $expected after $moves moves, then a new game: ok"
