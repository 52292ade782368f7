#!/usr/bin/env bash
# A press whose release never comes to the window: pressed on the title bar, the window
# minimized from outside, the button let go while it is away, the window brought back. The
# press ended when the window went, so afterwards the pointer moves the pointer, not the window.
. "$(dirname "$0")/lib.sh"

can_minimize || skip "no window minimized from outside"
start_display
start_window_manager
start_game "$(copy_game "$1")"
read_geometry

press_lost_while_minimized

press_escape
wait_exit
status=$?
[ "$status" = 0 ] || fail "exit status $status"
echo "lost capture: ok"
