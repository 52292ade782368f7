#!/usr/bin/env bash
# The Windows zip holds one folder with vorn.exe and every picture of res/, as the
# source tree has them.
# $1: the zip (out/vorn-windows.zip).
set -u
zip=$1
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
[ -f "$zip" ] || fail "no zip $zip"
listing=$(unzip -Z1 "$zip") || fail "unzip cannot list $zip"
has() {
    grep -qxF "$1" <<<"$listing"
}
has vorn-windows/vorn.exe || fail "no vorn-windows/vorn.exe in $zip"
top=$(cd "$(dirname "$0")/../.." && pwd)
count=0
while read -r picture; do
    has "vorn-windows/$picture" || fail "no vorn-windows/$picture in $zip"
    count=$((count + 1))
done < <(cd "$top" && find res -type f | sort)
[ "$count" -gt 0 ] || fail "no pictures found in res/"
# The program in the zip is the one built, not some older file.
unzip -p "$zip" vorn-windows/vorn.exe | cmp -s - "$(dirname "$zip")/vorn-windows/vorn.exe" ||
    fail "vorn.exe in the zip differs from the one in the folder"
echo "windows_zip: ok ($count pictures)"
