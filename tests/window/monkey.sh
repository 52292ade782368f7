#!/usr/bin/env bash
# A monkey on the real window: random clicks, double clicks, drags by the title bar, key
# presses, both toggle buttons and the settings arrows, for a fixed time from a fixed seed.
# It never presses Escape, the minimize or the close button. Every few seconds it checks
# that frames are still presented: a click on the icon button must change its icon on
# the screen. At the end Escape must still end the game with status 0.
#   VORN_MONKEY_SECONDS (default 20) and VORN_MONKEY_SEED (default 1) change the run.
. "$(dirname "$0")/lib.sh"
build=$1
seconds=${VORN_MONKEY_SECONDS:-20}
seed=${VORN_MONKEY_SEED:-1}

# The game in a folder of its own, so its "Option" does not land in the build folder.
game=$WORK/game
mkdir -p "$game"
cp "$build/vorn" "$game/"
cp -r "$build/res" "$game/"

RANDOM=$seed
actions=0
drags=0

# rand N: R becomes a number from 0 to N - 1, from the seeded sequence. (Never call it in
# $(...): a subshell's draws do not advance the sequence here.)
R=0
rand() {
    R=$((RANDOM % $1))
}

# The last actions, shown when the monkey fails.
history=()
note() {
    history+=("$actions: $* (window at $WIN_X, $WIN_Y)")
    [ ${#history[@]} -le 12 ] || history=("${history[@]:1}")
}

monkey_fail() {
    printf 'last actions:\n' >&2
    printf '  %s\n' "${history[@]}" >&2
    fail "$* after $actions actions (seed $seed)"
}

alive() {
    game_running && return
    wait "$GAME_PID"
    monkey_fail "the game ended with status $?"
}

# A window position anywhere but the minimize and close buttons (x >= width - 55 in rows
# 1 to 20).
# SPOT_X, SPOT_Y.
SPOT_X=0
SPOT_Y=0
random_spot() {
    while :; do
        rand "$GAME_W"
        SPOT_X=$R
        rand "$GAME_H"
        SPOT_Y=$R
        if [ "$SPOT_X" -lt $((GAME_W - 55)) ] || [ "$SPOT_Y" -lt 1 ] || [ "$SPOT_Y" -gt 20 ]; then
            return
        fi
    done
}

click_at() {
    note "click ${3:-1} at $1, $2"
    pointer_to "$1" "$2"
    click "${3:-1}"
}

random_click() {
    local buttons=(1 1 1 2 3)
    random_spot
    rand 5
    click_at "$SPOT_X" "$SPOT_Y" "${buttons[$R]}"
}

random_double_click() {
    random_spot
    note "double click at $SPOT_X, $SPOT_Y"
    pointer_to "$SPOT_X" "$SPOT_Y"
    double_click
}

# Drags the window by its title bar to a random place that keeps it on the screen, then
# aims from where the window really is.
random_drag() {
    local x y dx dy i
    rand $((GAME_W - 70))
    x=$((5 + R))
    rand 16
    y=$((3 + R))
    rand $((SCREEN_W - GAME_W * S))
    dx=$((R - WIN_X))
    rand $((SCREEN_H - GAME_H * S))
    dy=$((R - WIN_Y))
    local from_x=$WIN_X from_y=$WIN_Y
    note "drag from $x, $y by $dx, $dy"
    drags=$((drags + 1))
    pointer_to "$x" "$y"
    # A press that pairs into a double click starts no drag.
    press_to_drag
    for i in 1 2 3 4; do
        mouse_by $((dx / 4)) $((dy / 4))
        sleep 0.02
    done
    mouse_up 1
    poll 5 window_drawn || monkey_fail "no frame after a drag"
    # A drop or a beep may hold the game up: wait until the window has stopped moving.
    poll 5 window_stopped || monkey_fail "the window does not stop after a drag"
    # The window follows the pointer, give or take the rounding of the steps; it stays only
    # when the press paired into a double click. A drag that ends elsewhere is a fault:
    # the game lost movement or the release while the pointer was outside the lagging
    # window, and a lost release drags the window along with the next pointer move.
    local off_x=$((WIN_X - from_x - 4 * (dx / 4))) off_y=$((WIN_Y - from_y - 4 * (dy / 4)))
    if [ $((off_x * off_x + off_y * off_y)) -gt 64 ] &&
        { [ "$WIN_X" != "$from_x" ] || [ "$WIN_Y" != "$from_y" ]; }; then
        # Back into the window: a game that missed the release drags it along.
        local end_x=$WIN_X end_y=$WIN_Y
        pointer_to 300 300
        sleep 0.3
        read_geometry
        local after="the pointer back over the window leaves it where it is"
        [ "$WIN_X" = "$end_x" ] && [ "$WIN_Y" = "$end_y" ] ||
            after="the game missed the release: the pointer back over the window drags it to ($WIN_X, $WIN_Y)"
        monkey_fail "a drag by ($dx, $dy) from ($from_x, $from_y) took the window to" \
            "($end_x, $end_y), not ($((from_x + 4 * (dx / 4))), $((from_y + 4 * (dy / 4)))); $after"
    fi
}

# Longer than a beep, during which the game takes no input and the window stands still
# halfway through a drag.
window_stopped() {
    local x=$WIN_X y=$WIN_Y
    sleep 0.4
    read_geometry
    [ "$WIN_X" = "$x" ] && [ "$WIN_Y" = "$y" ]
}

random_key() {
    local keys=(a b x z 1 5 space Return BackSpace Tab Left Right Up Down F1 F5 Shift_L
                Control_L Home End Insert minus period slash)
    rand ${#keys[@]}
    note "key ${keys[$R]}"
    key "${keys[$R]}"
}

toggle() {
    local xs=(595 627)
    rand 2
    click_at "${xs[$R]}" 491
}

# The four arrows of the settings screen; on the board screen these are board clicks.
arrow_click() {
    local spots=("170 270" "480 270" "275 470" "370 470")
    rand 4
    # shellcheck disable=SC2086
    click_at ${spots[$R]}
}

icon_changed() {
    shot icon-after
    [ "$(differing "$(crop icon-before 617 482 21 19)" "$(crop icon-after 617 482 21 19)")" != 0 ]
}

# Frames are still presented: once nothing moves, a click on the icon button swaps its icon.
# The pointer goes there only then: during a drop the buttons see no movement at all. A
# click may still miss, when the window has just lost the pointer, so it gets three tries;
# a game that no longer draws misses all of them.
misses=0
expect_frames() {
    local try
    for try in 1 2 3; do
        poll 20 screen_settled || monkey_fail "the screen never settles"
        read_geometry
        note "icon click"
        pointer_to 627 491
        shot icon-before
        click
        poll 5 icon_changed && return
        misses=$((misses + 1))
        echo "monkey: a click on the icon button changed nothing after $actions actions" \
            "(try $try, focus on $(focused_window), game window $WINDOW)" >&2
    done
    monkey_fail "the icon button did not change"
}

start_display
start_window_manager
start_game "$game"
read_geometry

end=$((SECONDS + seconds))
next_check=$((SECONDS + 4))
while [ "$SECONDS" -lt "$end" ]; do
    rand 12
    case $R in
    0 | 1 | 2 | 3) random_click ;;
    4) random_double_click ;;
    5) random_drag ;;
    6 | 7) random_key ;;
    8 | 9) toggle ;;
    10 | 11) arrow_click ;;
    esac
    actions=$((actions + 1))
    alive
    if [ "$SECONDS" -ge "$next_check" ]; then
        expect_frames
        next_check=$((SECONDS + 4))
    fi
done
expect_frames

press_escape
wait_exit
status=$?
[ "$status" = 0 ] || monkey_fail "exit status $status"
echo "monkey: $actions actions in $seconds s (seed $seed), $drags drags, $misses icon clicks" \
    "missed: ok"
