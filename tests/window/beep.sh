#!/usr/bin/env bash
# The beep as heard: the game's sound goes to a file through SDL's disk driver while two
# games are played to their end; the file must then hold exactly two clean tones of 1000 Hz
# and 250 ms, and silence everywhere else.
. "$(dirname "$0")/lib.sh"

TONE_CHECK="$1/tests/tone_check"
[ -x "$TONE_CHECK" ] || fail "no tone_check in $1/tests"
SOUND="$WORK/sound.raw"
# What the game asks of SDL: 16-bit samples of the machine's order, one channel, 44.1 kHz.
FORMAT=s16le
RATE=44100

start_display
folder=$(copy_game "$1")
export SDL_DISKAUDIOFILE="$SOUND"
GAME_AUDIO=disk
start_game "$folder"
read_geometry

# settled_after PIECES COLUMN: after a click into COLUMN, the screen stands still with more
# pieces than PIECES, and either the marker is back (OVER=0, the computer has answered) or
# it has gone (OVER=1, the game is over).
settled_after() {
    screen_settled || return 1
    cp "$WORK/settle-b.rgb" "$WORK/shot.rgb"
    read_board
    [ "$PIECES" -gt "$1" ] || return 1
    if marker_over "$2"; then
        [ "$PIECES" -ge $(($1 + 2)) ] || return 1
        OVER=0
    else
        OVER=1
    fi
}

# play_to_end: clicks the first column that is not full until the game is over.
play_to_end() {
    local before c moves=0
    shot
    read_board
    while :; do
        column=""
        for c in 0 1 2 3 4 5 6; do
            [ "${BOARD[c * 6 + 5]}" = . ] && column=$c && break
        done
        [ -n "$column" ] || fail "the board is full and the game goes on"
        before=$PIECES
        pointer_to $((168 + 52 * column)) 90
        click
        poll 20 settled_after "$before" "$column" ||
            fail "move $((moves + 1)) into column $column did not settle ($PIECES pieces)"
        moves=$((moves + 1))
        [ "$OVER" = 1 ] && return 0
    done
}

new_game() {
    shot
    read_board
    [ "$PIECES" = 0 ] && marker_over "$column"
}

# bytes_recorded: the size of the sound file, 0 while there is none.
bytes_recorded() {
    if [ -e "$SOUND" ]; then stat -c %s "$SOUND"; else echo 0; fi
}

# The sound opens at the first beep, so nothing may be recorded before a game has ended.
play_to_end
[ -e "$SOUND" ] || poll 10 test -e "$SOUND" || fail "the first game ended and nothing sounded"

# A key starts the next game; it waits in the queue while the beep sounds, so ask again if
# the board has not cleared.
for attempt in 1 2 3; do
    xdotool key space
    poll 10 new_game && break
    [ "$attempt" = 3 ] && fail "no new game after the key: $PIECES pieces"
done
play_to_end

# A second of the silence after the last beep, then the game ends.
size=$(bytes_recorded)
enough() { [ "$(bytes_recorded)" -ge $((size + RATE * 2)) ]; }
poll 30 enough || fail "the sound file stopped growing at $(bytes_recorded) bytes"
press_escape
wait_exit || fail "the game ended with status $?"

"$TONE_CHECK" --format $FORMAT --rate $RATE --channels 1 --tones 2 "$SOUND" ||
    fail "the recorded sound is not two clean beeps"
echo "beep: two games, two clean tones: ok"
