# Window managers for the real-window tests, after lib.sh: each started on the test's own
# display with a home of its own, and waited for until it manages windows.

XPROBE=""

# start_wm NAME BUILD: starts window manager NAME; BUILD holds tests/xprobe.
start_wm() {
    local name=$1
    XPROBE="$2/tests/xprobe"
    [ -x "$XPROBE" ] || fail "no xprobe in $2/tests"
    export HOME="$WORK/home"
    export XDG_CONFIG_HOME="$HOME/.config"
    mkdir -p "$XDG_CONFIG_HOME"
    if [ "$name" = openbox ]; then
        start_window_manager
        return
    fi
    local command
    case $name in
    # Debian's style sets a wallpaper through a tool that reports its failure in a window of
    # its own, which would take the focus.
    fluxbox)
        mkdir -p "$HOME/.fluxbox"
        echo "background: none" >"$HOME/.fluxbox/overlay"
        command=fluxbox
        ;;
    # xfwm4 reads its settings through xfconfd, which runs on a session bus.
    # Its autostart sets the theme, command after command, each drawing the windows anew:
    # the tests start once it has run.
    herbstluftwm)
        printf '#!/bin/sh\n/etc/xdg/herbstluftwm/autostart\ntouch "%s"\n' "$WORK/wm-ready" \
            >"$WORK/autostart"
        chmod +x "$WORK/autostart"
        command="herbstluftwm --autostart $WORK/autostart"
        ;;
    xfwm4) command="dbus-run-session -- xfwm4 --compositor=on --sm-client-disable" ;;
    xfwm4-plain) command="dbus-run-session -- xfwm4 --compositor=off --sm-client-disable" ;;
    metacity | marco) command="$name --replace --sm-disable" ;;
    mutter) command="mutter --x11 --replace --sm-disable" ;;
    kwin_x11) command="kwin_x11 --replace" ;;
    *) command=$name ;;
    esac
    $command >"$WORK/wm.log" 2>&1 &
    WM_PID=$!
    "$XPROBE" wm-ready 60 || fail "$name does not manage the screen: $(tail -n 5 "$WORK/wm.log")"
    [ "$name" != herbstluftwm ] || poll 60 test -e "$WORK/wm-ready" || fail "herbstluftwm's autostart did not end"
}

# The client area on the screen, inside any border the manager gives the window: xdotool's
# own geometry adds the window's place in the manager's frame once more.
read_geometry() {
    local info
    info=$(xwininfo -id "$WINDOW") || return 1
    # xwininfo gives the outer corner of the window's own border.
    local border
    border=$(sed -n 's/^ *Border width: *//p' <<<"$info")
    WIN_X=$(($(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info") + border))
    WIN_Y=$(($(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info") + border))
    WIN_WIDTH=$(sed -n 's/^ *Width: *//p' <<<"$info")
    WIN_HEIGHT=$(sed -n 's/^ *Height: *//p' <<<"$info")
}

# side_by_side SHOWN SCRIPT BUILD MANAGER...: runs SCRIPT BUILD MANAGER for each manager, each
# on a display of its own, all at once. A run that passes shows the last SHOWN lines of its
# log (all: the whole log), one that fails its whole log; fails when any run failed.
side_by_side() {
    local shown=$1 script=$2 build=$3 m failed=""
    shift 3
    declare -A pids
    for m in "$@"; do
        bash "$script" "$build" "$m" >"$WORK/$m.log" 2>&1 &
        pids[$m]=$!
    done
    for m in "$@"; do
        if wait "${pids[$m]}"; then
            if [ "$shown" = all ]; then
                echo "--- $m:"
                cat "$WORK/$m.log"
            else
                tail -n "$shown" "$WORK/$m.log"
            fi
        else
            echo "--- $m:"
            cat "$WORK/$m.log"
            failed="$failed $m"
        fi
    done
    [ -z "$failed" ] || fail "under$failed"
}
