#!/usr/bin/env bash
# The beep as heard: the game's sound goes to a file while two games are played to their
# end. Through SDL's disk driver, which writes silence while the device is open, the file
# must then hold exactly two clean tones of 1000 Hz and 250 ms, and silence everywhere else.
# The X11 build plays through ALSA's "default" device, here a "file" plugin that records
# only what is played: nothing before the first game ends, then exactly one clean tone per
# ended game.
. "$(dirname "$0")/lib.sh"

TONE_CHECK="$1/tests/tone_check"
[ -x "$TONE_CHECK" ] || fail "no tone_check in $1/tests"
SOUND="$WORK/sound.raw"
# What the game asks of SDL: 16-bit samples of the machine's order, one channel, 44.1 kHz.
FORMAT=s16le
RATE=44100

start_display
folder=$(copy_game "$1")
if ldd "$1/vorn" | grep -q libSDL2; then
    BACKEND=sdl
    export SDL_DISKAUDIOFILE="$SOUND"
    GAME_AUDIO=disk
else
    BACKEND=x11
    # ALSA reads this instead of its own configuration: the default device writes what it
    # is given, as it is, to the file.
    cat >"$WORK/asound.conf" <<EOF
pcm.!default {
    type file
    slave.pcm "null"
    file "$SOUND"
    format "raw"
}
pcm.null {
    type null
}
EOF
    export ALSA_CONFIG_PATH="$WORK/asound.conf"
fi
start_game "$folder"
read_geometry

# Below the board, where every result picture covers part of this strip, the default
# background (the first of its folder in byte order) shows while no game has ended.
background="$folder/res/bg/$(LC_ALL=C ls "$folder/res/bg" | head -n1)"
no_result=$(bmp_crop "$background" 229 423 229 35)
result_shows() {
    ! matches_window shot 233 450 "$no_result"
}

# settled_after PIECES COLUMN: after a click into COLUMN, the screen stands still with more
# pieces than PIECES, and either the marker is back (OVER=0, the computer has answered) or
# it has gone and a result picture shows (OVER=1, the game is over). A fall shows no marker,
# and on a busy machine it can stand still between two screenshots.
settled_after() {
    screen_settled || return 1
    cp "$WORK/settle-b.rgb" "$WORK/shot.rgb"
    read_board
    [ "$PIECES" -gt "$1" ] || return 1
    if marker_over "$2"; then
        [ "$PIECES" -ge $(($1 + 2)) ] || return 1
        OVER=0
    else
        result_shows || return 1
        OVER=1
    fi
}

# play_to_end: clicks the first column that is not full until the game is over.
presses=0
# Presses are counted over both games: never within 2 pixels of the last one.
play_to_end() {
    shot
    read_board
    while :; do
        click_open_column "$presses" settled_after || fail "the board is full and the game goes on"
        column=$COLUMN
        presses=$((presses + 1))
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

# check_tones FILE COUNT: FILE holds COUNT clean tones.
check_tones() {
    "$TONE_CHECK" --format $FORMAT --rate $RATE --channels 1 --tones "$2" "$1"
}

# The sound opens at the first beep, so nothing may be recorded before a game has ended.
[ -e "$SOUND" ] && fail "sound was recorded before any game ended"
shot
result_shows && fail "a result picture shows before the game"
play_to_end
[ -e "$SOUND" ] || poll 10 test -e "$SOUND" || fail "the first game ended and nothing sounded"
if [ "$BACKEND" = x11 ]; then
    # The whole tone, then nothing more while nothing beeps.
    tone_bytes=$((RATE / 4 * 2))
    whole_tone() { [ "$(bytes_recorded)" -ge "$tone_bytes" ]; }
    poll 10 whole_tone || fail "the first beep recorded only $(bytes_recorded) bytes"
    sleep 0.5
    [ "$(bytes_recorded)" = "$tone_bytes" ] || fail "$(bytes_recorded) bytes after one beep"
    cp "$SOUND" "$WORK/first.raw"
    check_tones "$WORK/first.raw" 1 || fail "the first beep is not one clean tone"
fi

# A key starts the next game, once: a key pressed while the beep sounds waits in the queue.
key space
poll 10 new_game || fail "no new game after the key: $PIECES pieces"
play_to_end

if [ "$BACKEND" = x11 ]; then
    two_tones() { [ "$(bytes_recorded)" -ge $((2 * tone_bytes)) ]; }
    poll 10 two_tones || fail "the second beep recorded only $(bytes_recorded) bytes in all"
    press_escape
    wait_exit || fail "the game ended with status $?"
    [ "$(bytes_recorded)" = $((2 * tone_bytes)) ] || fail "$(bytes_recorded) bytes after two beeps"
    tail -c "$tone_bytes" "$SOUND" >"$WORK/second.raw"
    check_tones "$WORK/second.raw" 1 || fail "the second beep is not one clean tone"
    echo "beep: two games, two clean tones through ALSA: ok"
    exit 0
fi

# A second of the silence after the last beep, then the game ends.
size=$(bytes_recorded)
enough() { [ "$(bytes_recorded)" -ge $((size + RATE * 2)) ]; }
poll 30 enough || fail "the sound file stopped growing at $(bytes_recorded) bytes"
press_escape
wait_exit || fail "the game ended with status $?"

check_tones "$SOUND" 2 || fail "the recorded sound is not two clean beeps"
echo "beep: two games, two clean tones: ok"
