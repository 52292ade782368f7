#!/usr/bin/env bash
# Our probes under sway's headless compositor, against our bare wl_shm window, which prints
# the input it gets: the screencopy probe sees its first frame, grim's picture shows it where
# swaymsg says it is, the virtual pointer's moves, buttons and wheel steps arrive where and
# as they are sent, and a key from our keyboard probe arrives and ends it.
VORN_TEST_SERVER=sway
NO_GAME=1
. "$(dirname "$0")/../window/lib.sh"
start_display
# Off the window, so that it sees the pointer first by our move.
pointer move 5 5
events=$WORK/events.txt
"$PROBES/vorn_wayland_first_frame" 316 256 000000 bash -c 'exec "$0" --events >"$1"' \
    "$PROBES/vorn_bare_wayland_window" "$events" >"$WORK/probe.txt" ||
    fail "the screencopy probe did not see the window's black: $(tr '\n' ' ' <"$WORK/probe.txt")"
GAME_PID=$(sed -n 's/^pid //p' "$WORK/probe.txt")
grep -q '^visible [0-9.]* ms$' "$WORK/probe.txt" || fail "no time: $(cat "$WORK/probe.txt")"

WINDOW=$(sway_window "VORN bare window")
[ -n "$WINDOW" ] || fail "swaymsg does not list the window"
eval "$(window_geometry)"
[ "$X,$Y,$WIDTH,$HEIGHT" = 316,256,648,511 ] || fail "the window is at ($X, $Y), $WIDTH x $HEIGHT"
shot
expect_pixel 316 256 "#000000"
expect_pixel 963 766 "#000000"
background=$(pixel 315 256)
[ "$background" != "#000000" ] || fail "black beside the window"
expect_pixel 964 766 "$background"
expect_pixel 316 767 "$background"

# Each command to the pointer and what the window must print for it.
steps=(
    "move 400 300|enter 84.00 44.00"
    "by 3 -2|motion 87.00 42.00"
    "by -87 0|motion 0.00 42.00"
    "down 1|button 0x110 down"
    "up 1|button 0x110 up"
    "click 3|button 0x111 down;button 0x111 up"
    "click 2|button 0x112 down;button 0x112 up"
    "wheel 2|steps 0 2;axis 0 30"
    "click 4|steps 0 -1;axis 0 -15"
    "click 5|steps 0 1;axis 0 15"
    "by -1 0|leave"
)
expected=()
lines_are() {
    mapfile -t got <"$events"
    [ "${got[*]}" = "${expected[*]}" ]
}
for step in "${steps[@]}"; do
    pointer "${step%%|*}"
    IFS=';' read -r -a lines <<<"${step#*|}"
    expected+=("${lines[@]}")
    poll 10 lines_are || fail "after \"${step%%|*}\" the window printed:
$(cat "$events")
expected:
$(printf '%s\n' "${expected[@]}")"
done

key space
poll 10 eval '! game_running' || fail "the key did not end the window"
# At the code of its place on a US keyboard, as a real keyboard sends it.
grep -qx 'key 57' "$events" || fail "space is not key 57: $(tail -n1 "$events")"
echo "probes on sway: ok"
