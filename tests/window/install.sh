#!/usr/bin/env bash
# The Linux install: into a fresh prefix (with characters a desktop entry must escape),
# then the installed game started from another working directory under Xvfb shows its
# pictures from beside itself and writes "Option" there; the desktop entry is valid and
# points at the install folder.
. "$(dirname "$0")/lib.sh"
build=$1
prefix="$WORK/my games/v\$o%rn"
elsewhere="$WORK/elsewhere"
mkdir -p "$elsewhere"

cmake --install "$build" --prefix "$prefix" >"$WORK/install.log" || fail "install failed"
[ -x "$prefix/vorn" ] || fail "no program in the prefix"
[ -f "$prefix/res/bg/1-calm.bmp" ] && [ -f "$prefix/res/field/1-silver.bmp" ] ||
    fail "no pictures in the prefix"
# Nothing lands outside the prefix, so a user's own prefix needs no root.
while read -r file; do
    case "$file" in "$prefix"/*) ;; *) fail "installed outside the prefix: $file" ;; esac
done <"$build/install_manifest.txt"

entry="$prefix/share/applications/org.vorn.vorn.desktop"
desktop-file-validate "$entry" || fail "desktop-file-validate rejects the entry"
grep -qxF "Exec=\"$WORK/my games/v\\\\\$o%%rn/vorn\"" "$entry" || fail "Exec: $(grep ^Exec= "$entry")"
grep -qxF "Path=$prefix" "$entry" || fail "Path: $(grep ^Path= "$entry")"
for size in 16 32 48 64 96 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/vorn.png"
    [ "$(identify -format '%m %wx%h' "$icon" 2>/dev/null)" = "PNG ${size}x${size}" ] ||
        fail "icon $icon is not a ${size}x${size} PNG"
done

# bmp_pixel FILE X Y: "#RRGGBB" of a picture file.
bmp_pixel() {
    $CONVERT "$1" -format "#%[hex:p{$2,$3}]" info: | cut -c1-7
}
background=$(bmp_pixel "$prefix/res/bg/1-calm.bmp" 16 33)
field=$(bmp_pixel "$prefix/res/field/1-silver.bmp" 5 5)
[ "$background" != "#000000" ] && [ "$field" != "#000000" ] ||
    fail "the sample pixels are black, so they cannot tell a picture from none"

start_display
start_window_manager
(cd "$elsewhere" && SDL_AUDIODRIVER=dummy exec "$prefix/vorn") &
GAME_PID=$!
find_window || fail "no window"
poll 30 window_drawn || fail "the window shows no frame"

# The background at (4, 27) and the field at (139, 106), read from beside the program.
shot
expect_wpixel $((4 + 16)) $((27 + 33)) "$background"
expect_wpixel $((139 + 5)) $((106 + 5)) "$field"

option_written() {
    [ -f "$prefix/Option" ] && [ "$(stat -c %s "$prefix/Option")" = 8 ]
}
poll 30 option_written || fail "no 8-byte Option beside the installed program"
[ ! -e "$elsewhere/Option" ] || fail "Option written into the working directory"

press_escape
wait_exit
status=$?
[ "$status" = 0 ] || fail "exit status $status"
echo "install: ok"
