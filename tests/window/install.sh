#!/usr/bin/env bash
# The Linux install: into a fresh prefix (with characters a desktop entry must escape), laid
# out as the Debian package is below /usr; then the installed game, started through its link
# from another working directory under Xvfb, shows its pictures from beside itself and writes
# "Option" there (a prefix its user can write); the desktop entry is valid and starts it.
. "$(dirname "$0")/lib.sh"
build=$1
prefix="$WORK/my games/v\$o%rn"
elsewhere="$WORK/elsewhere"
mkdir -p "$elsewhere"

cmake --install "$build" --prefix "$prefix" >"$WORK/install.log" || fail "install failed"
# Nothing lands outside the prefix, so a user's own prefix needs no root.
while read -r file; do
    case "$file" in "$prefix"/*) ;; *) fail "installed outside the prefix: $file" ;; esac
done <"$build/install_manifest.txt"

# The layout of the Debian package below the prefix, file for file: the program and the
# link to its pictures in their own folder, the pictures (without the icons, which are in the
# menus' folders), a link for the shell, the menu entry, icons, AppStream file, manual page.
top=$(cd "$(dirname "$0")/../.." && pwd)
expected=$(
    echo games/vorn
    echo lib/games/vorn/vorn
    echo lib/games/vorn/res
    echo share/applications/org.vorn.vorn.desktop
    for size in 16 32 48 64 96 128 256; do echo "share/icons/hicolor/${size}x$size/apps/vorn.png"; done
    echo share/man/man6/vorn.6
    echo share/metainfo/org.vorn.vorn.metainfo.xml
    (cd "$top/res" && find . -type f ! -path './icon/*' | sed 's|^\./|share/games/vorn/|')
)
diff <(sort <<<"$expected") <(cd "$prefix" && find . ! -type d | sed 's|^\./||' | sort) \
    >"$WORK/layout.diff" || fail "the install is not the layout (- missing, + extra): $(cat "$WORK/layout.diff")"
[ "$(readlink "$prefix/games/vorn")" = ../lib/games/vorn/vorn ] || fail "games/vorn: $(readlink "$prefix/games/vorn")"
[ "$(readlink "$prefix/lib/games/vorn/res")" = ../../../share/games/vorn ] ||
    fail "lib/games/vorn/res: $(readlink "$prefix/lib/games/vorn/res")"
[ -x "$prefix/lib/games/vorn/vorn" ] || fail "no program in the prefix"
[ -f "$prefix/lib/games/vorn/res/bg/1-calm.bmp" ] && [ -f "$prefix/lib/games/vorn/res/field/1-silver.bmp" ] ||
    fail "no pictures beside the program"

entry="$prefix/share/applications/org.vorn.vorn.desktop"
desktop-file-validate "$entry" || fail "desktop-file-validate rejects the entry"
grep -qxF "Exec=\"$WORK/my games/v\\\\\$o%%rn/games/vorn\"" "$entry" || fail "Exec: $(grep ^Exec= "$entry")"
for size in 16 32 48 64 96 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/vorn.png"
    [ "$(identify -format '%m %wx%h' "$icon" 2>/dev/null)" = "PNG ${size}x${size}" ] ||
        fail "icon $icon is not a ${size}x${size} PNG"
done

# bmp_pixel FILE X Y: "#RRGGBB" of a picture file.
bmp_pixel() {
    $CONVERT "$1" -format "#%[hex:p{$2,$3}]" info: | cut -c1-7
}
background=$(bmp_pixel "$prefix/share/games/vorn/bg/1-calm.bmp" 16 33)
field=$(bmp_pixel "$prefix/share/games/vorn/field/1-silver.bmp" 5 5)
[ "$background" != "#000000" ] && [ "$field" != "#000000" ] ||
    fail "the sample pixels are black, so they cannot tell a picture from none"

start_display
start_window_manager
# Through the shell's link, as the menu starts it.
(cd "$elsewhere" && SDL_AUDIODRIVER=dummy exec "$prefix/games/vorn") &
GAME_PID=$!
find_window || fail "no window"
poll 30 window_drawn || fail "the window shows no frame"

# The background at (4, 27) and the field at (139, 106), read from beside the program.
shot
expect_wpixel $((4 + 16)) $((27 + 33)) "$background"
expect_wpixel $((139 + 5)) $((106 + 5)) "$field"

option_written() {
    [ -f "$prefix/lib/games/vorn/Option" ] && [ "$(stat -c %s "$prefix/lib/games/vorn/Option")" = 8 ]
}
poll 30 option_written || fail "no 8-byte Option beside the installed program"
[ ! -e "$elsewhere/Option" ] || fail "Option written into the working directory"

press_escape
wait_exit
status=$?
[ "$status" = 0 ] || fail "exit status $status"
echo "install: ok"
