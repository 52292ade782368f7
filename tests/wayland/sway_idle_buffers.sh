#!/usr/bin/env bash
# The idle game's memory on sway: after a second without input only the shown buffer keeps
# its memory, and the work page leaves its pixels to it. The picture drawn next, into a
# buffer that gave its memory back and on a page that took the shown one back, is whole and
# right: the same as before the idle second, and the same when sway moves the window and
# draws it again from that buffer alone.
. "$(dirname "$0")/../window/lib.sh"
folder=$(copy_game "$1")

start_display
start_game "$folder"
read_geometry

marker_shown() {
    shot
    marker_over "$1"
}

# Hovers over two columns fill both buffers; then the game idles.
pointer_to 168 200
poll 10 marker_shown 0 || fail "no marker over column 0"
poll 10 screen_settled || fail "the screen does not settle"
shot first
first=$(crop first 0 0 "$GAME_W" "$GAME_H")
pointer_to $((168 + 52 * 3)) 200
poll 10 marker_shown 3 || fail "no marker over column 3"
# kB of the game's memory of its own (its pictures and pages among it).
anon_kb() {
    awk '/^[0-9a-f]+-[0-9a-f]+ / {on = ($6 == "" || $6 == "[heap]")} on && /^Rss:/ {kb += $2}
        END {print kb + 0}' "/proc/$GAME_PID/smaps"
}
busy_kb=$(anon_kb)
# kB of the game's shared-memory buffers, and of one of them.
buffers_kb() {
    awk '/^[0-9a-f]+-[0-9a-f]+ / {on = ($6 == "/memfd:vorn")} on && /^Rss:/ {kb += $2}
        END {print kb + 0}' "/proc/$GAME_PID/smaps"
}
one=$(((GAME_W * S * GAME_H * S * 4 + 4095) / 4096 * 4))
# Idle, the game keeps one buffer's memory and, without its work page's pixels, a picture of
# the window less of its own. A busy machine may take longer than the second to get there.
idle_memory() {
    [ "$(buffers_kb)" -le "$one" ] &&
        [ $((busy_kb - $(anon_kb))) -ge $((GAME_W * GAME_H * 4 / 1024 * 9 / 10)) ]
}
sleep 1.5
poll 10 idle_memory || fail "the idle game holds $(buffers_kb) kB of buffers (one is $one kB)" \
    "and $(anon_kb) kB of its own memory (busy $busy_kb kB)"

# A picture into a buffer that gave its memory back, the pointer then off the window.
pointer_to 168 200
poll 10 marker_shown 0 || fail "no marker over column 0 after the idle second"
poll 10 screen_settled || fail "the screen does not settle after the idle second"
shot again
[ "$(differing "$first" "$(crop again 0 0 "$GAME_W" "$GAME_H")")" = 0 ] ||
    fail "after the idle second the picture differs in $(differing "$first" "$(crop again 0 0 "$GAME_W" "$GAME_H")") pixels"
mouse_to $((WIN_X - 40)) $((WIN_Y + 100 * S))
poll 10 screen_settled || fail "the screen does not settle"
shot before
before=$(crop before 0 0 "$GAME_W" "$GAME_H")
swaymsg "[app_id=org.vorn.vorn] move position $((WIN_X / S + 30)) $((WIN_Y / S + 20))" >/dev/null
moved() {
    read_geometry
    [ "$WIN_X" = "$(((x0 / S + 30) * S))" ]
}
x0=$WIN_X
poll 10 moved || fail "sway did not move the window"
poll 10 screen_settled || fail "the screen does not settle after the move"
shot after
after=$(crop after 0 0 "$GAME_W" "$GAME_H")
[ "$(differing "$before" "$after")" = 0 ] ||
    fail "the window drawn again by sway differs in $(differing "$before" "$after") pixels"

press_escape
wait_exit
status=$?
[ "$status" = 0 ] || fail "exit status $status"
echo "idle buffers: ok"
