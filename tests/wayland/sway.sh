# The sway side of tests/window/lib.sh, which sources it: sway's headless compositor of our
# own, the game's window found and placed through swaymsg, screenshots from grim, the
# pointer and the keys from our virtual-pointer and virtual-keyboard probes.
#
# sway's seat has no devices of its own there. A client binds the pointer and the keyboard
# only while the seat has them, so both are made once, before any client starts, and kept
# until the end: each probe reads its commands from a pipe. Not wtype: it makes a keymap
# of its own for what it types, in which the first key has code 1, the place of Escape, and
# the game, as a program that reads key places, takes every key from it for Escape.

SWAY_USER=vorn-wayland-test

# A test of the game skips (status 77) where the build's game has no Wayland backend; the
# checks of the probes themselves set NO_GAME=1.
if [ -z "${NO_GAME:-}" ] && ! grep -qa xdg_wm_base "$PROBES/vorn" 2>/dev/null; then
    echo "skipped: $PROBES/vorn has no Wayland backend"
    exit 77
fi

# sway refuses to run as root: as root, it runs as a system user made for the tests, with a
# runtime folder of its own that the tests, as root, may still enter.
start_sway() {
    RUNTIME=$(mktemp -d /tmp/vorn-wayland-XXXXXX)
    local as_user=()
    if [ "$(id -u)" = 0 ]; then
        id -u "$SWAY_USER" >/dev/null 2>&1 ||
            useradd --system --no-create-home --shell /usr/sbin/nologin "$SWAY_USER" 2>/dev/null ||
            id -u "$SWAY_USER" >/dev/null 2>&1 || fail "cannot make the user $SWAY_USER for sway"
        chown "$SWAY_USER:" "$RUNTIME"
        as_user=(setpriv --reuid="$SWAY_USER" --regid="$(id -g "$SWAY_USER")" --clear-groups)
    fi
    chmod 700 "$RUNTIME"
    invisible_cursor "$RUNTIME/cursors/vorn-none/cursors"
    cat >"$RUNTIME/config" <<CONFIG
xwayland disable
output HEADLESS-1 mode ${SCREEN_W}x$SCREEN_H position 0 0 scale $S
seat seat0 xcursor_theme vorn-none 24
CONFIG
    chmod -R a+rX "$RUNTIME/config" "$RUNTIME/cursors"
    "${as_user[@]}" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin XDG_RUNTIME_DIR="$RUNTIME" \
        XCURSOR_PATH="$RUNTIME/cursors" \
        WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
        sway -c "$RUNTIME/config" >"$WORK/sway.log" 2>&1 &
    SWAY_PID=$!
    export XDG_RUNTIME_DIR=$RUNTIME
    # The game's pointer is of the user's theme: sway's invisible one here.
    export XCURSOR_THEME=vorn-none XCURSOR_PATH=$RUNTIME/cursors
    unset DISPLAY
    poll 30 sway_listening || fail "sway did not start: $(tail -n3 "$WORK/sway.log")"
    poll 30 output_ready || fail "sway's output is not $SCREEN_W x $SCREEN_H at scale $S"
    mkfifo "$WORK/pointer-commands" "$WORK/pointer-answers" "$WORK/keyboard-commands" \
        "$WORK/keyboard-answers"
    "$PROBES/vorn_wayland_pointer" <"$WORK/pointer-commands" >"$WORK/pointer-answers" &
    POINTER_PID=$!
    exec 7>"$WORK/pointer-commands" 6<"$WORK/pointer-answers"
    "$PROBES/vorn_wayland_keyboard" <"$WORK/keyboard-commands" >"$WORK/keyboard-answers" &
    KEYBOARD_PID=$!
    exec 5>"$WORK/keyboard-commands" 4<"$WORK/keyboard-answers"
    # Where Xvfb has it at first: in the middle of the screen, over the window once it opens.
    pointer move $((SCREEN_W / 2)) $((SCREEN_H / 2))
    poll 30 keyboard_ready || fail "no keyboard on sway's seat"
}

# With no cursor plane, sway draws the pointer into the picture it shows, which X11's
# screenshots never hold: sway's own pointer and the game's come from a theme whose
# pointers are one transparent pixel.
invisible_cursor() {
    cursor_theme "$1" 1 0
}

# cursor_theme FOLDER SIDE ARGB [HOT]: a cursor theme's files whose left_ptr and default are
# a square of SIDE x SIDE pixels of one colour (premultiplied ARGB), the hot spot HOT pixels
# right of and below its top left, 0 unless given (Xcursor files: a header, one table
# entry, one image of nominal size 24).
cursor_theme() {
    mkdir -p "$1"
    local le='s/\(..\)\(..\)\(..\)\(..\)/\\x\4\\x\3\\x\2\\x\1/g'
    local words pixel
    words=$(printf '%08x' 16 0x10000 1 0xfffd0002 24 28 36 0xfffd0002 24 1 "$2" "$2" "${4:-0}" "${4:-0}" 0 |
        sed "$le")
    pixel=$(printf '%08x' "$3" | sed "$le")
    local name i
    for name in left_ptr default; do
        {
            printf 'Xcur'
            printf "$words"
            for ((i = 0; i < $2 * $2; i++)); do printf "$pixel"; done
        } >"$1/$name"
    done
}

sway_listening() {
    local socket
    for socket in "$RUNTIME"/wayland-[0-9]; do
        [ -S "$socket" ] || return 1
        export WAYLAND_DISPLAY=${socket##*/}
    done
    for socket in "$RUNTIME"/sway-ipc.*.sock; do
        [ -S "$socket" ] || return 1
        export SWAYSOCK=$socket
    done
}

output_ready() {
    swaymsg -t get_outputs 2>/dev/null |
        jq -e --argjson w "$SCREEN_W" --argjson s "$S" \
            '.[0] | .current_mode.width == $w and .scale == $s' >/dev/null
}

keyboard_ready() {
    swaymsg -t get_seats | jq -e '[.[0].devices[].type] | index("keyboard")' >/dev/null
}

# pointer COMMAND...: one line to the pointer probe, answered once sway has taken it; the
# numbers of move and by in device pixels, as the helpers give them (sway takes logical ones).
pointer() {
    local words=() args=() answer=""
    read -r -a args <<<"$*"
    set -- "${args[@]}"
    while [ $# -gt 0 ]; do
        case $1 in
        move | by) words+=("$1" $(($2 / S)) $(($3 / S))) && shift 3 ;;
        *) words+=("$1" "$2") && shift 2 ;;
        esac
    done
    echo "${words[*]}" >&7 && read -r -t 10 answer <&6
    [ "$answer" = ok ] || fail "the pointer probe did not take \"$*\""
}

# keyboard COMMAND...: one line to the keyboard probe, answered once sway has taken it.
keyboard() {
    local answer=""
    echo "$*" >&5 && read -r -t 10 answer <&4
    [ "$answer" = ok ] || fail "the keyboard probe did not take \"$*\""
}

# sway_window TITLE: the id of sway's visible window of that title, if there is one.
sway_window() {
    swaymsg -t get_tree | jq -r --arg title "$1" 'first(.. | objects |
        select(has("app_id") and .name == $title and .visible) | .id) // empty'
}

# sway_geometry: the place and size of window WINDOW's contents in device pixels, as
# window_geometry says it (sway's are logical ones).
sway_geometry() {
    swaymsg -t get_tree | jq -r --argjson id "$WINDOW" --argjson s "$S" '
        first(.. | objects | select(.id? == $id)) |
        "X=\((.rect.x + .window_rect.x) * $s)\nY=\((.rect.y + .window_rect.y) * $s)",
        "WIDTH=\(.window_rect.width * $s)\nHEIGHT=\(.window_rect.height * $s)"'
}

sway_focused() {
    swaymsg -t get_tree | jq -r 'first(.. | objects | select(.focused? == true)) | .id'
}

# The game's requests are logged: at a scale above 1, sway doubles a 1x buffer as exactly as
# the game draws its own picture at 2x, so the log tells which it gives; and a drag waits in
# it for the move that a press on the title strip asks for.
sway_start_game() {
    (cd "$1" && SDL_AUDIODRIVER=$GAME_AUDIO WAYLAND_DEBUG=client exec ./vorn 2>>"$WORK/wayland.log") &
}

sway_game_scaled() {
    grep -q "set_buffer_scale($S)" "$WORK/wayland.log"
}

# sway_shot NAME: the output's picture as raw RGB, $WORK/NAME.rgb; at a scale above 1, only
# when it is a doubled picture: every block of S x S pixels of one colour.
sway_shot() {
    if [ "$S" = 1 ]; then
        grim -t ppm - | tail -c $((SCREEN_W * SCREEN_H * 3)) >"$WORK/$1.rgb"
        return
    fi
    grim -t ppm "$WORK/$1.ppm"
    tail -c $((SCREEN_W * SCREEN_H * 3)) "$WORK/$1.ppm" >"$WORK/$1.rgb"
    "$PROBES/vorn_halve_picture" "$S" <"$WORK/$1.ppm" 2>"$WORK/halve.log" >/dev/null && return
    fail "the screen at scale $S is not a doubled picture: $(cat "$WORK/halve.log")"
}
