# The real zentab.exe with characters that code page 936 lacks: pasted by the
# paste command and by the box's own Ctrl+V, and typed with real keys (the files are
# unicode_import_test.sh's). The characters box keeps every character,
# and the codes box shows the codes of each scalar value, in every code type.
source "$(dirname "$0")/lib.sh" "$@"

title="Zentab"
work=$(mktemp -d /tmp/zentab-unicode-XXXXXX)
trap 'e2e_cleanup; rm -rf "$work"' EXIT
work_windows=$(winepath -w "$work" | tr -d '\r')

# Puts UTF-8 text on the clipboard as Unicode text.
put_clipboard() {  # TEXT
  printf '%s' "$1" > "$work/clip.txt"
  probe put-clipboard "$(winepath -w "$work/clip.txt" | tr -d '\r')" || fail "no clipboard"
}

# The paste command of the 菜单 menu, which replaces the whole text.
paste_command() {  # TEXT
  put_clipboard "$1"
  probe command "$title" $ID_PASTE_CHARACTERS
}

choose() {  # TYPE_ID RADIX_ID
  e2e_click_control "$title" "$1"
  e2e_click_control "$title" "$2"
  e2e_wait_for 1 checked "$title" "$1" || fail "type $1 did not check"
}

e2e_start_display
wine reg delete 'HKCU\Software\Quendar\Zentab' /f >/dev/null 2>&1 || true
e2e_start_app

# Pasted: an emoji between a letter and a Chinese character, in every type.
choose $IDC_TYPE_UNICODE $IDC_RADIX_HEX
paste_command 'A😀中'
e2e_wait_for 'A😀中' text "$title" $IDC_CHARACTERS || fail "the pasted emoji was not kept"
e2e_wait_for '0041 01F600 4E2D ' text "$title" $IDC_CODES || fail "the pasted emoji's codes"
expected=(
  "$IDC_TYPE_ASCII:41 😀 D6:D0 "
  "$IDC_TYPE_QUWEI:A 😀 3630 "
  "$IDC_TYPE_GB2312:A 😀 5650 "
  "$IDC_TYPE_BIG5:A 😀 A4A4 "
  "$IDC_TYPE_GBK:A 😀 D6D0 "
  "$IDC_TYPE_UNICODE:0041 01F600 4E2D "
  "$IDC_TYPE_UTF8:41 F09F9880 E4B8AD "
  "$IDC_TYPE_UTF16:4100 3DD800DE 2D4E "
  "$IDC_TYPE_GB18030:A 9439FC36 D6D0 "
)
for entry in "${expected[@]}"; do
  e2e_click_control "$title" "${entry%%:*}"
  e2e_wait_for "${entry#*:}" text "$title" $IDC_CODES || fail "type ${entry%%:*} of the emoji"
done
e2e_click_control "$title" $IDC_RADIX_BINARY
e2e_wait_for 'A 10010100:00111001:11111100:00110110 11010110:11010000 ' text "$title" $IDC_CODES ||
  fail "GB 18030 binary of the emoji"
choose $IDC_TYPE_UNICODE $IDC_RADIX_HEX

# The emoji selected, or only one of its units (Wine's rich edit moves by
# units), selects its one group.
e2e_click_control "$title" $IDC_CHARACTERS 200 10
xdotool key --delay 80 ctrl+Home Right shift+Right
e2e_wait_for '01F600' selected "$title" $IDC_CODES || fail "the emoji's group is not selected"
xdotool key --delay 80 shift+Right
e2e_wait_for '1 3' sel "$title" $IDC_CHARACTERS || fail "Shift+Right did not select the emoji"
e2e_wait_for '01F600' selected "$title" $IDC_CODES || fail "the emoji's group is not selected"
e2e_screenshot unicode-selected "$title"

# A compatibility ideograph stays itself, not its look-alike U+8C48.
paste_command $'\uF900'
e2e_wait_for $'\uF900' text "$title" $IDC_CHARACTERS || fail "U+F900 became another character"
e2e_wait_for 'F900 ' text "$title" $IDC_CODES || fail "the codes of U+F900"

# The rich edit's own paste, Ctrl+V at the caret: after the U+F900.
put_clipboard 'e'$'\u0301''𠮷'
e2e_click_control "$title" $IDC_CHARACTERS 200 10
xdotool key --delay 80 End ctrl+v
e2e_wait_for 'F900 0065 0301 020BB7 ' text "$title" $IDC_CODES || fail "Ctrl+V in the box"

# Typed with real keys, the emoji too (xdotool gives it a key of its own,
# and Wine sends its two UTF-16 units as two WM_CHAR messages).
probe command "$title" $ID_CLEAR_CHARACTERS
e2e_wait_for '' text "$title" $IDC_CHARACTERS || fail "the text was not cleared"
e2e_click_control "$title" $IDC_CHARACTERS 20 10
xdotool type --delay 200 'A中한ẞ䶮😀'
e2e_wait_for 'A中한ẞ䶮😀' text "$title" $IDC_CHARACTERS || fail "typing lost a character"
e2e_wait_for '0041 4E2D D55C 1E9E 4DAE 01F600 ' text "$title" $IDC_CODES ||
  fail "the codes of the typed characters"
e2e_screenshot unicode-hex "$title"
e2e_click_control "$title" $IDC_TYPE_GB18030
e2e_wait_for 'A D6D0 83368433 8135FE32 FE9F 9439FC36 ' text "$title" $IDC_CODES ||
  fail "the GB 18030 codes of the typed characters"
choose $IDC_TYPE_UNICODE $IDC_RADIX_HEX

# Each character that the boxes' font lacks shows a glyph of a face that has
# it, in the characters box, among the codes (the ASCII type copies it) and in
# the details window, not the empty box of a character that no face has
# (U+0378). The details window keeps the focus, so no caret blinks in a box.
details="字符详情"
choose $IDC_TYPE_ASCII $IDC_RADIX_HEX
probe command "$title" $ID_CHARACTER_DETAILS
e2e_wait_window "$details" || fail "the details window did not open"
crop() {  # NAME X Y WIDTH HEIGHT
  convert "$work/screen.png" -crop "$4x$5+$2+$3" +repage "$work/$1.png"
}
# Only the ink: the background, and in the codes box the selection's colour,
# fall away (a pale glyph's ink is paler than the selection there).
ink() {
  local level=90%
  [ "${1%%-*}" = codes ] && level=70%
  convert "$work/$1.png" -colorspace gray -threshold $level "$work/ink-$1.png"
}
wait_glyph() {  # CHARACTER: the panel's first line shows it
  for _ in $(seq 100); do
    [ "$(probe text "$details" $IDC_DETAIL_PANEL 2>/dev/null | tr -d '\r' | sed -n 's/^字符\t//p')" = "$1" ] &&
      return 0
    sleep 0.1
  done
  return 1
}
glyphs=(sharp-s:ẞ ext-a:䶮 emoji:😀 ext-b:𠮷 none:$'\u0378')
for entry in "${glyphs[@]}"; do
  name=${entry%%:*} character=${entry#*:}
  paste_command "$character"
  e2e_wait_for "$character" text "$title" $IDC_CHARACTERS || fail "$name was not pasted"
  e2e_wait_for "$character" text "$title" $IDC_CODES || fail "the codes do not copy $name"
  wait_glyph "$character" || fail "the details do not show $name"
  sleep 0.5
  import -window root "$work/screen.png"
  box=($(probe rect "$title" $IDC_CHARACTERS)) codes=($(probe rect "$title" $IDC_CODES))
  # The glyph stands at the panel's top left, 60 of its 346 dialog units wide
  # and 42 of its 157 high.
  panel=($(probe rect "$details" $IDC_DETAIL_PANEL))
  glyph=(${panel[0]} ${panel[1]} $((panel[0] + (panel[2] - panel[0]) * 60 / 346))
         $((panel[1] + (panel[3] - panel[1]) * 42 / 157)))
  crop "characters-$name" $((box[0] + 2)) $((box[1] + 2)) 40 24
  crop "codes-$name" $((codes[0] + 2)) $((codes[1] + 2)) 40 24
  crop "details-$name" "${glyph[0]}" "${glyph[1]}" $((glyph[2] - glyph[0])) $((glyph[3] - glyph[1]))
done
differs() {  # A B: more than a few pixels of ink apart
  local count
  ink "$1"
  ink "$2"
  count=$(compare -metric AE "$work/ink-$1.png" "$work/ink-$2.png" null: 2>&1 || true)
  [ "$(printf '%.0f' "${count%% *}")" -gt 20 ]
}
# One row a place, the characters in the order above.
for part in characters codes details; do
  convert "$work/$part"-{sharp-s,ext-a,emoji,ext-b,none}.png -resize x48 +append "$work/row-$part.png"
done
convert "$work"/row-{characters,codes,details}.png -append -scale 200% "$screenshots/unicode-glyphs.png"
empty=""
for entry in "${glyphs[@]:0:4}"; do
  for part in characters codes details; do
    differs "$part-${entry%%:*}" "$part-none" || empty+=" ${entry#*:} ($part)"
  done
done
[ -z "$empty" ] || fail "empty boxes instead of glyphs:$empty"

e2e_click_close_box "$title"
e2e_wait_exit
echo "unicode: passed"
