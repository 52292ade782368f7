#!/usr/bin/env bash
# The Debian packages installed on this machine with apt, as an administrator installs them:
# an ordinary user starts the game as the menu does and from another folder, under Xvfb;
# it shows the installed skins, a skin stepped on the settings screen is kept in that
# user's ~/.config/vorn/Option and shown again at the next start; root's game keeps its
# own there too; purging the packages leaves none of their files. The machine is left as
# it was found: the packages removed and the user made for the test deleted.
# $1, $2: the packages (out/vorn_VERSION_ARCH.deb, out/vorn-data_VERSION_all.deb). Needs
# root; skipped without.
. "$(dirname "$0")/../window/lib.sh"
[ -f "${1:-}" ] && [ -f "${2:-}" ] || fail "no packages '${1:-}' '${2:-}'"
debs=("$(realpath "$1")" "$(realpath "$2")")

if [ "$(id -u)" != 0 ]; then
    echo "install_deb: skipped: installing a package needs root (CI runs the tests as root)"
    exit 0
fi
for package in vorn vorn-data; do
    state=$(dpkg-query -W -f='${db:Status-Abbrev}' "$package" 2>/dev/null || true)
    case "$state" in
    "" | un*) ;;
    *) fail "a $package package is already on this machine (dpkg state '$state'); the test would replace it and then remove it, so it does not run" ;;
    esac
done

player=""
installed=""
finish() {
    [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null && wait "$GAME_PID" 2>/dev/null
    GAME_PID=""
    if [ -n "$installed" ]; then
        apt-get -o DPkg::Lock::Timeout=600 purge -y -qq vorn vorn-data >>"$WORK/apt.log" 2>&1 ||
            echo "could not remove the vorn packages; remove them by hand" >&2
        # An Option a failing game left beside the program would outlive the packages.
        rm -f /usr/lib/games/vorn/Option
        rmdir /usr/lib/games/vorn 2>/dev/null
    fi
    [ -n "$player" ] && userdel --remove "$player" 2>/dev/null
    cleanup
}
trap finish EXIT

# Every path of the package, and whether it was on the machine before (shared folders such
# as /usr/share/applications are; the package's own files must not be).
mapfile -t packaged < <(for deb in "${debs[@]}"; do dpkg-deb --fsys-tarfile "$deb" | tar -t; done |
    sed 's|^\./|/|; s|/$||' | grep -v '^$')
declare -A before
for path in "${packaged[@]}"; do
    if [ -e "$path" ] || [ -L "$path" ]; then before[$path]=1; fi
done
for file in /usr/games/vorn /usr/lib/games/vorn /usr/share/games/vorn; do
    [ -z "${before[$file]:-}" ] || fail "$file is already on the machine"
done

installed=1
apt -o DPkg::Lock::Timeout=600 install -y "${debs[@]}" >"$WORK/apt.log" 2>&1 ||
    fail "apt install failed: $(tail -n 5 "$WORK/apt.log")"
mapfile -t listed < <(dpkg -L vorn vorn-data)
[ ${#listed[@]} -gt 0 ] || fail "dpkg -L lists nothing for vorn and vorn-data"
for path in /usr/games/vorn /usr/lib/games/vorn/vorn /usr/share/games/vorn/bg/1-calm.bmp \
    /usr/share/applications/org.vorn.vorn.desktop /usr/share/icons/hicolor/48x48/apps/vorn.png \
    /usr/share/metainfo/org.vorn.vorn.metainfo.xml /usr/share/man/man6/vorn.6.gz; do
    printf '%s\n' "${listed[@]}" | grep -qxF "$path" || fail "dpkg -L does not list $path"
done

# An ordinary user of our own, with a fresh home: an existing user's settings stay untouched.
player=vorn-test-$$
useradd --create-home --user-group --shell /bin/sh "$player" || fail "useradd failed"
home=$(getent passwd "$player" | cut -d: -f6)
[ -d "$home" ] && [ ! -e "$home/.config/vorn" ] || fail "no fresh home for $player"
uid=$(id -u "$player")
gid=$(id -g "$player")

# The command of the menu's entry, and the folder it starts in.
entry=/usr/share/applications/org.vorn.vorn.desktop
command=$(sed -n 's/^Exec=//p' "$entry")
[ "$command" = /usr/games/vorn ] || fail "the desktop entry starts '$command'"
icon=$(sed -n 's/^Icon=//p' "$entry")
for size in 16 32 48 64 96 128 256; do
    [ -f "/usr/share/icons/hicolor/${size}x$size/apps/$icon.png" ] ||
        fail "no ${size}x$size icon '$icon' for the menu"
done
[ "$(man -w 6 vorn 2>/dev/null)" = /usr/share/man/man6/vorn.6.gz ] || fail "man does not find vorn(6)"
menu_folder=$(sed -n 's/^Path=//p' "$entry")
# Without a Path the menu decides; the game must not care, so it starts from the root.
[ -d "${menu_folder:=/}" ] || fail "the desktop entry starts in '$menu_folder', no folder"

# play FOLDER COMMAND: COMMAND as the player, in FOLDER, with a plain environment.
play() {
    (cd "$1" && exec setpriv --reuid="$uid" --regid="$gid" --init-groups \
        env -i HOME="$home" USER="$player" LOGNAME="$player" PATH=/usr/bin:/bin:/usr/games \
        DISPLAY="$DISPLAY" SDL_AUDIODRIVER=dummy "$2") &
    GAME_PID=$!
    find_window || fail "no window; the game $(game_running && echo "still runs" || echo "has ended")"
    poll 30 window_drawn || fail "the window shows no frame"
    read_geometry
}

share=/usr/share/games/vorn
mapfile -t fields < <(LC_ALL=C ls "$share/field")
mapfile -t backgrounds < <(LC_ALL=C ls "$share/bg")
[ ${#fields[@]} -ge 2 ] && [ ${#backgrounds[@]} -ge 1 ] || fail "too few installed skins"
shows_skins() {
    shot
    matches_window shot 4 27 "$(bmp_crop "$share/bg/${backgrounds[$1]}" 0 0 130 400)" &&
        matches_window shot 199 106 "$(bmp_crop "$share/field/${fields[$2]}" 60 0 250 318)"
}
option="$home/.config/vorn/Option"
option_holds() {
    [ "$(od -An -tx1 -v "$option" 2>/dev/null | tr -d ' \n')" = "$1" ]
}

start_display
start_window_manager
play "$menu_folder" "$command"
poll 30 shows_skins 0 0 || fail "the game does not show the installed first background and field"
poll 30 option_holds 0000000000000000 || fail "no Option of 8 zero bytes in $option"
[ "$(stat -c %U "$option")" = "$player" ] || fail "$option belongs to $(stat -c %U "$option")"

# The gear, then the field's forward arrow.
pointer_to 595 491
click
pointer_to 480 267
click
poll 30 shows_skins 0 1 || fail "the field did not step on the settings screen"
poll 30 option_holds 0000000001000000 || fail "Option does not hold field 1"
press_escape
wait_exit || fail "exit status $? on Escape"

# Again, from a shell in the player's home: the same skins.
play "$home" /usr/games/vorn
poll 30 shows_skins 0 1 || fail "after the restart the skins are not background 0 and field 1"
option_holds 0000000001000000 || fail "the restart changed Option"
press_escape
wait_exit || fail "exit status $? on Escape"

# Root, who can write the program's folder, keeps its settings in its own home too.
root_home="$WORK/root-home"
mkdir -p "$root_home"
(cd /usr/lib/games/vorn && exec env -i HOME="$root_home" PATH=/usr/bin:/bin:/usr/games \
    DISPLAY="$DISPLAY" SDL_AUDIODRIVER=dummy /usr/games/vorn) &
GAME_PID=$!
find_window || fail "no window for root"
poll 30 test -s "$root_home/.config/vorn/Option" || fail "root's game made no $root_home/.config/vorn/Option"
press_escape
wait_exit || fail "exit status $? on Escape, run by root"
[ ! -e /usr/lib/games/vorn/Option ] || fail "the game wrote Option beside the installed program"

apt-get -o DPkg::Lock::Timeout=600 purge -y -qq vorn vorn-data >>"$WORK/apt.log" 2>&1 ||
    fail "removing the packages failed: $(tail -n 5 "$WORK/apt.log")"
installed=""
for path in "${listed[@]}"; do
    # dpkg -L names the root "/." and parts two packages with a blank line.
    case "$path" in "" | /.) continue ;; esac
    if [ -n "${before[$path]:-}" ]; then
        [ -e "$path" ] || fail "$path was there before the install and has gone"
    elif [ -e "$path" ] || [ -L "$path" ]; then
        fail "$path is left after the package was removed"
    fi
done
echo "install_deb: ok"
