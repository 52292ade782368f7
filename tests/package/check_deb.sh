#!/usr/bin/env bash
# The Debian packages' contents, as a software centre and a maintainer look at them: the
# program's package holds the program, menu entry, icons, AppStream file and manual page and
# needs the shared C++ runtime; the pictures' package holds the pictures and nothing that
# differs between architectures; desktop-file-validate, appstreamcli validate-tree and
# compose (one component, its icon cached at 64 and 128 pixels) and man accept the tree.
# $1: the folder of the packages (out/).
set -u
out=$1
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
game=$(ls "$out"/vorn_*.deb 2>/dev/null) && data=$(ls "$out"/vorn-data_*.deb 2>/dev/null) ||
    fail "no vorn and vorn-data packages in $out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tree=$work/tree
mkdir "$tree"

field() {
    dpkg-deb -f "$1" "$2"
}
version=$(field "$game" Version)
[ "$(field "$data" Architecture)" = all ] || fail "vorn-data is not Architecture: all"
[ "$(field "$data" Multi-Arch)" = foreign ] || fail "vorn-data is not Multi-Arch: foreign"
[ "$(field "$game" Architecture)" != all ] || fail "vorn is Architecture: all"
grep -qE "(^|, )vorn-data \(= $version\)(,|$)" <<<"$(field "$game" Depends)" ||
    fail "vorn does not depend on vorn-data (= $version): $(field "$game" Depends)"

# Each package's own files (folders and its documentation aside).
files_of() {
    dpkg-deb --fsys-tarfile "$1" | tar -t | sed 's|^\./|/|' | grep -v '/$' |
        grep -v "^/usr/share/doc/$2/"
}
files_of "$data" vorn-data | grep -v '^/usr/share/games/vorn/' &&
    fail "vorn-data holds these files outside /usr/share/games/vorn"
files_of "$data" vorn-data | grep -q '^/usr/share/games/vorn/bg/' || fail "vorn-data has no backgrounds"
files_of "$data" vorn-data | grep '/icon/' && fail "vorn-data holds the icons, which vorn has"
expected="/usr/games/vorn
/usr/lib/games/vorn/res
/usr/lib/games/vorn/vorn
/usr/share/applications/org.vorn.vorn.desktop
$(for size in 16 32 48 64 96 128 256; do echo "/usr/share/icons/hicolor/${size}x$size/apps/vorn.png"; done)
/usr/share/man/man6/vorn.6.gz
/usr/share/metainfo/org.vorn.vorn.metainfo.xml
/usr/share/lintian/overrides/vorn"
diff <(echo "$expected" | sort) <(files_of "$game" vorn | sort) >"$work/files.diff" ||
    fail "the files of vorn are not the layout (- missing, + extra): $(cat "$work/files.diff")"

dpkg-deb -x "$game" "$tree"
dpkg-deb -x "$data" "$tree"
[ -f "$tree/usr/lib/games/vorn/res/bg/1-calm.bmp" ] || fail "the pictures are not beside the program"
[ "$(readlink -f "$tree/usr/games/vorn")" = "$(readlink -f "$tree/usr/lib/games/vorn/vorn")" ] ||
    fail "/usr/games/vorn is not a link to the program"
needed=$(objdump -p "$tree/usr/lib/games/vorn/vorn" | awk '$1 == "NEEDED" { print $2 }')
grep -qx 'libstdc++.so.6' <<<"$needed" || fail "the program does not use the shared libstdc++"
# The window systems' libraries and ALSA are loaded when they are needed, and no maths
# library is wanted: a desktop of one kind loads nothing of the other's.
! grep -E '^lib(X11|Xext|xcb|wayland|xkbcommon|asound|m)[.-]' <<<"$needed" ||
    fail "the program links libraries it should load only when needed"
for size in 16 32 48 64 96 128 256; do
    [ "$(file -b "$tree/usr/share/icons/hicolor/${size}x$size/apps/vorn.png" | cut -d, -f1-2)" = \
        "PNG image data, $size x $size" ] || fail "the ${size}x$size icon is not a PNG of that size"
done

entry=$tree/usr/share/applications/org.vorn.vorn.desktop
desktop-file-validate "$entry" || fail "desktop-file-validate rejects the menu entry"
grep -qxF "Exec=/usr/games/vorn" "$entry" || fail "the entry starts $(grep '^Exec=' "$entry")"
grep -qxF "StartupWMClass=vorn" "$entry" || fail "the entry does not match the window's class"

warnings=$(man --warnings -l "$tree/usr/share/man/man6/vorn.6.gz" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man --warnings on vorn.6: $warnings"

appstreamcli validate-tree --pedantic --no-net "$tree" >"$work/validate.log" 2>&1 ||
    fail "appstreamcli validate-tree: $(cat "$work/validate.log")"
appstreamcli compose --no-net --origin=vorn --result-root="$work/catalogue" \
    --hints-dir="$work/hints" "$tree" >"$work/compose.log" 2>&1 ||
    fail "appstreamcli compose: $(cat "$work/compose.log")"
# The report lists the known tags first, then each unit with the hints it gave.
hints=$(awk '/^- Unit:/ { unit = 1 } unit && !/^- Unit:/' "$work/hints"/*.yaml 2>/dev/null)
[ "$(echo $hints)" = "Hints: []" ] || fail "appstreamcli compose has hints: $hints"
catalogue=$(zcat "$work/catalogue/usr/share/swcatalog/xml/vorn.xml.gz") ||
    fail "compose made no catalogue: $(cat "$work/compose.log")"
[ "$(grep -c '<component ' <<<"$catalogue")" = 1 ] || fail "the catalogue does not hold one component"
grep -qF '<id>org.vorn.vorn</id>' <<<"$catalogue" || fail "the catalogue's component is not org.vorn.vorn"
for size in 64 128; do
    grep -qF "<icon type=\"cached\" width=\"$size\" height=\"$size\">" <<<"$catalogue" ||
        fail "the catalogue has no cached ${size}x$size icon"
    [ -f "$work/catalogue/usr/share/swcatalog/icons/vorn/${size}x$size/org.vorn.vorn.png" ] ||
        fail "no cached ${size}x$size icon file"
done
grep -qF "<release type=\"stable\" version=\"$version\"" <<<"$catalogue" ||
    fail "the catalogue has no release $version"
echo "check_deb: ok"
