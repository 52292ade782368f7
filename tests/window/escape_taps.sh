#!/usr/bin/env bash
# A quick tap of Escape ends the game: 20 fresh starts, each ended by one plain key tap
# ("xdotool key Escape"), whose press and release can both come between two of the game's
# looks at the key state.
. "$(dirname "$0")/lib.sh"
folder=$(copy_game "$1")

start_display
for tap in $(seq 1 20); do
    start_game "$folder"
    key Escape
    poll 10 eval '! game_running' || fail "start $tap: a quick Escape did not end the game"
    wait_exit || fail "start $tap: exit status $?"
done
echo "escape taps: 20 of 20 ended the game: ok"
