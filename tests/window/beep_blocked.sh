#!/usr/bin/env bash
# A sound device that blocks never freezes the game: ALSA's default device here writes to
# a FIFO that nobody reads, so opening it never returns. A game played to its end beeps
# into it; the game still shows its result, starts the next game on a key, follows the
# pointer, and ends on Escape.
. "$(dirname "$0")/lib.sh"

fifo="$WORK/nobody-reads"
mkfifo "$fifo"
cat >"$WORK/asound.conf" <<CONF
pcm.!default {
    type file
    slave.pcm "null"
    file "$fifo"
    format "raw"
}
pcm.null {
    type null
}
CONF
export ALSA_CONFIG_PATH="$WORK/asound.conf"
GAME_AUDIO=alsa # the SDL build through ALSA too

start_display
folder=$(copy_game "$1")
start_game "$folder"
read_geometry
background="$folder/res/bg/$(LC_ALL=C ls "$folder/res/bg" | head -n1)"
no_result=$(bmp_crop "$background" 229 423 229 35)
result_shows() {
    shot
    ! matches_window shot 233 450 "$no_result"
}

# The first column that is not full, clicked until the game is over; every move waits
# until the screen stands still with more pieces (the computer's answer included).
presses=0
more_pieces() {
    screen_settled || return 1
    cp "$WORK/settle-b.rgb" "$WORK/shot.rgb"
    read_board
    [ "$PIECES" -gt "$1" ]
}
for move in $(seq 1 21); do
    result_shows && break
    read_board
    column=""
    for c in 0 1 2 3 4 5 6; do
        [ "${BOARD[c * 6 + 5]}" = . ] && column=$c && break
    done
    [ -n "$column" ] || fail "the board is full and no result shows"
    before=$PIECES
    # Never within 2 pixels of the last press, which would make a double click.
    pointer_to $((168 + 52 * column)) $((90 + 4 * (presses % 2)))
    click
    presses=$((presses + 1))
    poll 20 more_pieces "$before" || fail "move $move into column $column: no new piece shows"
done
poll 10 result_shows || fail "the game ended with the beep and shows no result"
# Still going: a key starts the next game, and the outline of the close button follows the
# pointer.
key space
empty_board() {
    shot
    read_board
    [ "$PIECES" = 0 ]
}
poll 10 empty_board || fail "no new game after the key: $PIECES pieces"
pointer_to 632 10
poll 10 shows lit_outline close || fail "the close outline does not light: $(lit_outline)"
press_escape
wait_exit || fail "exit status $?"
echo "beep on a blocked device: the game went on and ended on Escape: ok"
