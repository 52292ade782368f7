#!/usr/bin/env bash
# The settings screen on the real window: the gear opens it with its four arrows; the
# arrow under the pointer lights; clicks on the arrows step the field and the background,
# each step shown at once and kept in "Option" beside the program; a restart shows the
# same skins.
. "$(dirname "$0")/lib.sh"

start_display
folder=$(copy_game "$1")
# The skins in the order the game lists them: byte order of their names.
mapfile -t fields < <(LC_ALL=C ls "$folder/res/field")
mapfile -t backgrounds < <(LC_ALL=C ls "$folder/res/bg")
[ ${#fields[@]} -ge 3 ] && [ ${#backgrounds[@]} -ge 2 ] || fail "too few skins to step through"
field_file() { echo "$folder/res/field/${fields[$1]}"; }
background_file() { echo "$folder/res/bg/${backgrounds[$1]}"; }

option_holds() {
    [ "$(od -An -tx1 -v "$folder/Option" 2>/dev/null | tr -d ' \n')" = "$1" ]
}

# The field's columns 60 to 309 lie between its two arrows; the background's left strip
# beside the field holds nothing else. Both are put as they are, so they match exactly.
shows_field() {
    matches_window shot 199 106 "$(bmp_crop "$(field_file "$1")" 60 0 250 318)"
}
shows_background() {
    matches_window shot 4 27 "$(bmp_crop "$(background_file "$1")" 0 0 130 400)"
}
shows_skins() {
    shot
    shows_background "$1" && shows_field "$2"
}

# expected_area NAME X Y W H UNDER PICTURE...: how the window area (X, Y, W x H) should
# look: the picture UNDER ("FILE UX UY": FILE put at window (UX, UY)) with each PICTURE
# put over it with its alpha at (X, Y); as $WORK/NAME.ppm.
expected_area() {
    local name=$1 x=$2 y=$3 w=$4 h=$5 file ux uy
    read -r file ux uy <<<"$6"
    shift 6
    local layers=()
    for picture in "$@"; do layers+=("$picture" -compose over -composite); done
    $CONVERT "$file" -crop "${w}x$h+$((x - ux))+$((y - uy))" +repage "${layers[@]}" \
        "$WORK/$name.ppm"
}

# The game blends with a division by 256, so a shade of fuzz.
shows_picture() {
    local size
    size=$($CONVERT "$WORK/$1.ppm" -format '%wx%h' info:)
    [ "$(differing "$(crop shot "$2" "$3" "${size%x*}" "${size#*x}")" "$WORK/$1.ppm" 1.5)" = 0 ]
}

arrows_shown() {
    shot
    shows_picture field-back 143 244 && shows_picture field-forward 455 244 &&
        shows_picture background-back 250 444 && shows_picture background-forward 347 444
}

arrow="$folder/res/arrow"
start_game "$folder"
read_geometry
poll 30 option_holds 0000000000000000 || fail "no Option of 8 zero bytes after the first start"
shows_skins 0 0 || fail "the first start does not show the first background and field"

field_under="$(field_file 0) 139 106"
background_under="$(background_file 0) 4 27"
expected_area field-back 143 244 50 46 "$field_under" "$arrow/strl.bmp"
expected_area field-forward 455 244 50 46 "$field_under" "$arrow/strr.bmp"
expected_area background-back 250 444 50 46 "$background_under" "$arrow/strl.bmp"
expected_area background-forward 347 444 50 46 "$background_under" "$arrow/strr.bmp"
# The lit twin is put over the plain arrow.
expected_area field-forward-lit 455 244 53 49 "$field_under" "$arrow/strr.bmp" \
    "$arrow/strr1.bmp"
arrows_shown && fail "arrows on the board screen"

# The gear opens the settings screen.
pointer_to 595 491
click
poll 30 arrows_shown || fail "no settings screen with its four arrows after the gear"

# The field's forward arrow lights under the pointer, and each click on it steps once.
pointer_to 480 267
lit() {
    shot
    shows_picture field-forward-lit 455 244
}
poll 30 lit || fail "the field's forward arrow is not lit under the pointer"
click
poll 30 eval 'shot; shows_field 1' || fail "the click did not show the next field"
poll 30 option_holds 0000000001000000 || fail "Option does not hold field 1"
# A press within 2 pixels of the last one and soon after it would be a double click.
pointer_to 490 267
click
poll 30 eval 'shot; shows_field 2' || fail "the second click did not show the field after"
poll 30 option_holds 0000000002000000 || fail "Option does not hold field 2"

# The background's forward arrow.
pointer_to 372 467
click
poll 30 shows_skins 1 2 || fail "the background did not step"
poll 30 option_holds 0100000002000000 || fail "Option does not hold background 1, field 2"

# The same skins after a restart, on the board screen.
press_escape
wait_exit || fail "exit status $? on Escape"
start_game "$folder"
read_geometry
poll 30 shows_skins 1 2 || fail "after the restart the skins are not background 1 and field 2"
arrows_shown && fail "the restart opened the settings screen"
option_holds 0100000002000000 || fail "the restart changed Option"
echo "settings: ok"
