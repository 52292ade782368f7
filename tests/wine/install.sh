#!/usr/bin/env bash
# The Windows installer under wine, as a player would use it: installed for every user
# into Program Files\VORN with the files of the portable folder and installed.txt, a
# Start-menu entry that starts the program in its folder with its icon, an entry in "Apps
# and features" with the name, version, publisher and icon; the game started from that
# entry keeps a skin step across two starts in %APPDATA%\VORN\Option and writes nothing
# beside itself; a newer installer replaces the older one, leaving one entry; uninstalling
# removes every file installed and keeps the player's Option.
# $1: the installer, $2: a newer one, $3: the portable folder they were made from.
# Runs as an ordinary user (as root, wine writes into any folder), in a prefix of its own.
. "$(dirname "$0")/../window/lib.sh"
msi=$1
newer=$2
portable=$3
[ "$(id -u)" != 0 ] || fail "run as an ordinary user: as root wine writes into any folder"
version_of() { basename "$1" | sed -n 's/^vorn-\([0-9.]*\)-x64\.msi$/\1/p'; }
[ -n "$(version_of "$msi")" ] && [ -n "$(version_of "$newer")" ] || fail "no version in $msi or $newer"

export WINEPREFIX="$WORK/prefix" WINEDEBUG=-all
# No Mono or Gecko downloads, and no menu entries of the host made from the Start menu.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# Nor a session bus of its own, which would outlive the test.
export DBUS_SESSION_BUS_ADDRESS=disabled:
finish() {
    wineserver -k 2>/dev/null
    cleanup
}
trap finish EXIT
# The display first: wine's desktop process, started by the first wine program, stays on
# the display it found.
start_display
start_window_manager
wineboot -i >"$WORK/wineboot.log" 2>&1 && wineserver -w ||
    fail "making the wine prefix failed: $(tail -n 5 "$WORK/wineboot.log")"
windows_path() { winepath -w "$1" 2>/dev/null; }
drive_c="$WINEPREFIX/drive_c"
installed="$drive_c/Program Files/VORN"
user_folder=$(winepath -u "$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')" 2>/dev/null)
[ -d "$user_folder" ] || fail "no %APPDATA% folder in the prefix ($user_folder)"
option="$user_folder/VORN/Option"

install() {
    wine msiexec /i "$(windows_path "$1")" /qn || fail "msiexec /i $(basename "$1") ended with status $?"
    wineserver -w
}

# entries: the products wine's "Apps and features" lists, one "CODE|||NAME" a line.
entries() { wine uninstaller --list 2>/dev/null | tr -d '\r' | grep -F '|||VORN'; }
entry_value() {
    wine reg query "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$1" /v "$2" 2>/dev/null |
        tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"
}

# The files of the portable folder but its README, and installed.txt.
mapfile -t expected < <(cd "$portable" && find . -type f ! -name README.txt | sed 's|^\./||' | LC_ALL=C sort)
expected+=(installed.txt)
check_installed() {
    local listed file
    listed=$(cd "$installed" 2>/dev/null && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
    [ "$listed" = "$(printf '%s\n' "${expected[@]}" | LC_ALL=C sort)" ] ||
        fail "Program Files\\VORN holds: $(tr '\n' ' ' <<<"$listed")"
    for file in "${expected[@]}"; do
        [ "$file" = installed.txt ] || cmp -s "$portable/$file" "$installed/$file" ||
            fail "the installed $file is not the portable folder's"
    done
}

install "$msi"
check_installed
[ "$(entries | wc -l)" = 1 ] || fail "not one entry in Apps and features: $(entries)"
code=$(entries | cut -d'|' -f1)
[ "$(entry_value "$code" DisplayName)" = VORN ] || fail "the entry is not named VORN"
[ "$(entry_value "$code" DisplayVersion)" = "$(version_of "$msi")" ] ||
    fail "the entry's version is $(entry_value "$code" DisplayVersion)"
[ "$(entry_value "$code" Publisher)" = "the VORN authors" ] ||
    fail "the entry's publisher is $(entry_value "$code" Publisher)"
# The entry's icon is kept by the installer service with the product.
icon=$(wine reg query 'HKLM\Software\Classes\Installer\Products' /s /v ProductIcon 2>/dev/null |
    tr -d '\r' | sed -n 's/^ *ProductIcon *REG_SZ *//p' | head -n1)
[ -n "$icon" ] && cmp -s "$(winepath -u "$icon" 2>/dev/null)" "$portable/res/icon/vorn.ico" ||
    fail "the entry's icon ($icon) is not the program's"

# The Start-menu entry: wine puts it in the common Start menu or in the user's.
find_entry() {
    find "$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs" \
        "$user_folder/Microsoft/Windows/Start Menu/Programs" -name VORN.lnk 2>/dev/null
}
link=$(find_entry)
[ -n "$link" ] && [ "$(wc -l <<<"$link")" = 1 ] || fail "not one VORN.lnk in the Start menu: $link"
# The link's paths, without the zero bytes of its UTF-16 strings.
link_text=$(tr -d '\0' <"$link")
for path in 'C:\Program Files\VORN\vorn.exe' 'C:\Program Files\VORN\'; do
    grep -qaF "$path" <<<"$link_text" || fail "the Start-menu entry does not name $path"
done
link_icon=$(grep -aoE 'C:\\windows\\Installer\\[^ ]*\.ico' <<<"$link_text" | head -n1)
[ -n "$link_icon" ] && cmp -s "$(winepath -u "$link_icon" 2>/dev/null)" "$portable/res/icon/vorn.ico" ||
    fail "the Start-menu entry's icon ($link_icon) is not the program's"

# start_from_menu: the game as the Start menu starts it, from anywhere.
start_from_menu() {
    (cd "$WORK" && exec wine start /wait /unix "$link") &
    GAME_PID=$!
    find_window || fail "no window from the Start-menu entry"
    poll 30 window_drawn || fail "the window shows no frame"
}
option_holds() {
    [ "$(od -An -tx1 -v "$option" 2>/dev/null | tr -d ' \n')" = "$1" ]
}
# The background's strip left of the field, in shot $1, is that of shot $2.
same_background() {
    [ "$(differing "$(crop "$1" 4 27 130 400)" "$(crop "$2" 4 27 130 400)")" = 0 ]
}

start_from_menu
poll 30 option_holds 0000000000000000 || fail "no Option of 8 zero bytes in %APPDATA%\\VORN"
shot first
# The gear, then the background's forward arrow.
pointer_to 595 491
click
pointer_to 372 467
click
poll 30 option_holds 0100000000000000 || fail "the step to background 1 was not kept in Option"
stepped() {
    shot stepped
    ! same_background stepped first
}
poll 30 stepped || fail "the background did not change"
press_escape
wait_exit || fail "exit status $? on Escape"

start_from_menu
shown_again() {
    shot second
    same_background second stepped
}
poll 30 shown_again || fail "the second start does not show the background chosen"
option_holds 0100000000000000 || fail "the second start changed Option"
press_escape
wait_exit || fail "exit status $? on Escape"
[ ! -e "$installed/Option" ] || fail "an Option was written beside the installed program"
check_installed

# The newer version replaces the older.
install "$newer"
check_installed
[ "$(entries | wc -l)" = 1 ] || fail "not one entry after the upgrade: $(entries)"
code=$(entries | cut -d'|' -f1)
[ "$(entry_value "$code" DisplayVersion)" = "$(version_of "$newer")" ] ||
    fail "after the upgrade the entry's version is $(entry_value "$code" DisplayVersion)"
[ "$(find_entry | wc -l)" = 1 ] || fail "not one VORN.lnk after the upgrade"

wine msiexec /x "$(windows_path "$newer")" /qn || fail "msiexec /x ended with status $?"
wineserver -w
[ ! -e "$installed" ] || fail "Program Files\\VORN is left: $(cd "$installed" && find . | tr '\n' ' ')"
[ -z "$(find_entry)" ] || fail "the Start-menu entry is left"
[ -z "$(entries)" ] || fail "the entry in Apps and features is left"
! wine reg query 'HKLM\Software\VORN' >/dev/null 2>&1 || fail "the installer's registry key is left"
option_holds 0100000000000000 || fail "uninstalling did not keep the player's Option"
echo "windows installer: ok"
