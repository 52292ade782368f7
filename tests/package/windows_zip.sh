#!/usr/bin/env bash
# The Windows zip holds one folder with vorn.exe, every picture of res/ as the source tree
# has them, the licence and a README for Windows; vorn.exe carries the build's version, its
# publisher and a manifest.
# $1: the zip (out/vorn-windows.zip).
set -u
zip=$1
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
top=$(cd "$(dirname "$0")/../.." && pwd)
version=$(sed -n 's/^project(vorn VERSION \([0-9.]*\).*/\1/p' "$top/CMakeLists.txt")
[ -n "$version" ] || fail "no version in CMakeLists.txt"
[ -f "$zip" ] || fail "no zip $zip"
listing=$(unzip -Z1 "$zip") || fail "unzip cannot list $zip"
has() {
    grep -qxF "$1" <<<"$listing"
}
for name in vorn.exe LICENSE.txt README.txt; do
    has "vorn-windows/$name" || fail "no vorn-windows/$name in $zip"
done
count=0
while read -r picture; do
    has "vorn-windows/$picture" || fail "no vorn-windows/$picture in $zip"
    count=$((count + 1))
done < <(cd "$top" && find res -type f | sort)
[ "$count" -gt 0 ] || fail "no pictures found in res/"
# Nothing else: a file left over from a run or a build would be shipped to every player.
files=$(grep -v '/$' <<<"$listing" | wc -l)
[ "$files" = $((count + 3)) ] || fail "$zip holds $files files, not the $((count + 3)) expected"

# The program in the zip is the one built, not some older file.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unzip -q "$zip" -d "$work" || fail "unzip cannot unpack $zip"
folder=$work/vorn-windows
cmp -s "$folder/vorn.exe" "$(dirname "$zip")/vorn-windows/vorn.exe" ||
    fail "vorn.exe in the zip differs from the one in the folder"

# The licence word for word, in lines that Notepad shows as lines.
tr -d '\r' <"$folder/LICENSE.txt" | cmp -s - "$top/LICENSE" || fail "LICENSE.txt is not LICENSE"
for text in LICENSE.txt README.txt; do
    [ "$(grep -c $'\r$' "$folder/$text")" = "$(wc -l <"$folder/$text")" ] ||
        fail "$text has lines that do not end in CR LF"
done
readme=$(tr -d '\r' <"$folder/README.txt")
for words in "VORN $version" "Escape quits" 'beside vorn.exe' '%APPDATA%\VORN\Option' \
    "vorn-$version-x64.msi" LICENSE.txt; do
    grep -qF "$words" <<<"$readme" || fail "README.txt does not say \"$words\""
done

# The version resource: its strings are UTF-16, each key followed by its value.
version_strings=$(wrestool -x --raw -t16 "$folder/vorn.exe" | iconv -c -f UTF-16LE -t UTF-8 |
    tr '\0' '\n' | grep -v '^$') || fail "vorn.exe has no version resource"
value_of() {
    awk -v key="$1" 'found { print; exit } substr($0, length($0) - length(key) + 1) == key { found = 1 }' \
        <<<"$version_strings"
}
expect_value() {
    [ "$(value_of "$1")" = "$2" ] || fail "the version resource's $1 is \"$(value_of "$1")\", not \"$2\""
}
expect_value ProductName VORN
expect_value CompanyName "the VORN authors"
expect_value FileVersion "$version"
expect_value ProductVersion "$version"
expect_value OriginalFilename vorn.exe
[ -n "$(value_of FileDescription)" ] || fail "the version resource has no FileDescription"
# Explorer sorts and compares by the numbers of the fixed part: major, minor, patch, 0.
hex=$(wrestool -x --raw -t16 "$folder/vorn.exe" | od -An -v -tx1 | tr -d ' \n')
fixed=${hex#*bd04effe}
[ "$fixed" != "$hex" ] || fail "the version resource has no fixed part"
word() { echo $((16#${fixed:$(($1 * 4 + 2)):2}${fixed:$(($1 * 4)):2})); }
numbers="$(word 3).$(word 2).$(word 5).$(word 4)"
[ "$numbers" = "$version.0" ] || fail "the fixed file version is $numbers, not $version.0"

# The manifest: the Windows versions the program was made for, and the player's own rights.
manifest=$(wrestool -x --raw -t24 -n1 "$folder/vorn.exe")
for words in '{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}' 'level="asInvoker"'; do
    grep -qF "$words" <<<"$manifest" || fail "the manifest does not hold $words"
done
echo "windows_zip: ok ($count pictures, version $version)"
