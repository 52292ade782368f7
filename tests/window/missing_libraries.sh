#!/usr/bin/env bash
# The X11 libraries are loaded when the game opens its window on X11. Without libX11 it
# ends with status 1 and says why; without libXext (the shared-memory pictures) it shows its
# picture the plain way. A library is "missing" where the folder first searched holds a
# library of that name without its functions.
. "$(dirname "$0")/lib.sh"
[ "$SERVER" = x11 ] || skip "the X11 libraries are X11's"
folder=$(copy_game "$1")
! ldd "$folder/vorn" | grep -q 'libX11\.so' || skip "this build links libX11 itself"
zlib=$(ldconfig -p | awk '$1 == "libz.so.1" { print $NF; exit }')
[ -f "$zlib" ] || fail "no libz.so.1 to stand in for a library"
mkdir "$WORK/no-x11" "$WORK/no-xext"
cp "$zlib" "$WORK/no-x11/libX11.so.6"
cp "$zlib" "$WORK/no-xext/libXext.so.6"

start_display
status=0
(cd "$folder" && LD_LIBRARY_PATH=$WORK/no-x11 VORN_WINDOW_SYSTEM=x11 exec timeout 30 ./vorn) \
    2>"$WORK/err.log" || status=$?
[ "$status" = 1 ] || fail "without libX11: status $status"
grep -qx 'vorn: cannot open the window: no X11 library (libX11.so.6)' "$WORK/err.log" ||
    fail "without libX11 it says: $(cat "$WORK/err.log")"

# Only the game's: the tools read the screen through libXext.
(cd "$folder" && LD_LIBRARY_PATH=$WORK/no-xext exec ./vorn) &
GAME_PID=$!
find_window || fail "without libXext: no window"
poll 30 window_drawn || fail "without libXext: the window shows no frame"
read_geometry
shot
expect_wpixel 10 0 "#E0E0E0"
expect_wpixel 10 26 "#131313"
press_escape
wait_exit || fail "without libXext: exit status $?"
echo "missing libraries: no libX11 ends with a word, no libXext shows the picture: ok"
