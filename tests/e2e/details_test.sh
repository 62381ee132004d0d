# The character details window in the real zentab.exe, with real keys and
# clicks: opened from the command menu, following the caret moved by the
# arrow keys and by a click, the panel copied, a code typed and inserted with
# Enter, and an invalid code refused. Screenshots of a Han character, a
# letter and a control character.
source "$(dirname "$0")/lib.sh" "$@"

main="Zentab"
details="字符详情"
key='HKCU\Software\Quendar\Zentab'

focus_main() {
  e2e_click_control "$main" $IDC_CHARACTERS 20 10
  sleep 0.5
}

# The value after LABEL in the panel, whose text is a line a value.
panel_value() {  # LABEL
  probe text "$details" $IDC_DETAIL_PANEL | tr -d '\r' | sed -n "s/^$1\t//p"
}
unicode_line() { panel_value Unicode; }

wait_unicode() {  # EXPECTED WHAT
  for _ in $(seq 100); do
    [ "$(unicode_line 2>/dev/null)" = "$1" ] && return 0
    sleep 0.1
  done
  fail "$2: the panel shows '$(unicode_line)'"
}

e2e_start_display
wine reg delete "$key" /f >/dev/null 2>&1 || true
e2e_start_app

e2e_click_control "$main" $IDC_TYPE_GBK
e2e_click_control "$main" $IDC_RADIX_HEX
for _ in 1 2 3; do
  focus_main
  xdotool type --delay 80 'A中'
  e2e_wait_for 'A D6D0 ' text "$main" $IDC_CODES 2>/dev/null && break
  xdotool key ctrl+a BackSpace
done
e2e_wait_for 'A D6D0 ' text "$main" $IDC_CODES || fail "typing rendered no codes"

# Alt+M, then the item's access key.
for _ in 1 2 3; do
  xdotool key alt+m
  sleep 0.5
  xdotool key d
  e2e_wait_window "$details" && break
  focus_main
done
e2e_wait_window "$details" || fail "the menu item opened no details window"

# The caret is at the end: the last character.
wait_unicode "U+4E2D CJK UNIFIED IDEOGRAPH-4E2D" "caret at the end"
e2e_wait_for "GBK 内码，十六进制" text "$details" $IDC_DETAIL_FORM || fail "the field's form is not named"
# A value a line: the reading; the grid's GBK line, its fourth cell hex.
[ "$(panel_value 拼音)" = "zhōng zhòng" ] || fail "no readings of 中"
[ "$(panel_value 'GBK 内码' | cut -f 4)" = "D6D0" ] || fail "no GBK hex cell"
# Beside the main window, not over it.
m=($(probe rect "$main")) d=($(probe rect "$details"))
[ "${d[0]}" -ge "${m[2]}" ] || [ "${d[2]}" -le "${m[0]}" ] || fail "the panel covers the main window"
e2e_screenshot details-han "$details"

# A click at the start of the box, then the arrow keys.
focus_main
xdotool key ctrl+Home
wait_unicode "U+0041 LATIN CAPITAL LETTER A" "after Ctrl+Home"
e2e_screenshot details-ascii "$details"
xdotool key Right
wait_unicode "U+4E2D CJK UNIFIED IDEOGRAPH-4E2D" "after Right"
# A line break typed between them, and the caret put back before it.
xdotool key ctrl+Return Left
wait_unicode "U+000D CARRIAGE RETURN" "before the line break"
[ "$(panel_value 字符)" = '\r' ] || fail "the line break is not shown by its escape"
e2e_screenshot details-control "$details"

# The Copy button: the whole panel as tab-separated lines.
e2e_click_control "$details" $IDC_DETAIL_COPY
for _ in $(seq 50); do
  copied=$(probe clipboard 2>/dev/null | head -n 2 | tr -d '\r') || true
  [ "$copied" = "$(printf '字符\t\\r\nUnicode\tU+000D CARRIAGE RETURN')" ] && break
  sleep 0.1
done
[ "$copied" = "$(printf '字符\t\\r\nUnicode\tU+000D CARRIAGE RETURN')" ] || fail "copied '$copied'"

# Ctrl+C with one value selected copies that value alone: a double-click at
# the right of the panel's first line selects the Unicode line.
panel=($(probe rect "$details" $IDC_DETAIL_PANEL))
xdotool mousemove $((panel[2] - 12)) $((panel[1] + 6)) click --repeat 2 --delay 80 1
sleep 0.3
xdotool key ctrl+c
e2e_wait_for "U+000D CARRIAGE RETURN" clipboard || fail "Ctrl+C on a selected value copied '$(probe clipboard)'"
# With nothing selected, Ctrl+C copies the whole panel.
e2e_click_control "$details" $IDC_DETAIL_CODE
xdotool key ctrl+c
for _ in $(seq 50); do
  copied=$(probe clipboard 2>/dev/null | head -n 1 | tr -d '\r') || true
  [ "$copied" = "$(printf '字符\t\\r')" ] && break
  sleep 0.1
done
[ "$copied" = "$(printf '字符\t\\r')" ] || fail "Ctrl+C without a selection copied '$copied'"

# A code typed into the field and Enter: inserted at the caret as typing.
e2e_click_control "$details" $IDC_DETAIL_CODE
xdotool type --delay 80 'b0a1'
e2e_wait_for "字符: 啊" text "$details" $IDC_DETAIL_RESULT || fail "the field shows no decoded character"
e2e_wait_for 1 enabled "$details" $IDC_DETAIL_INSERT || fail "Insert is disabled for a good code"
xdotool key Return
# The caret stood after A, before the line break.
e2e_wait_for "$(printf 'A啊\r\n中')" text "$main" $IDC_CHARACTERS || fail "Enter inserted nothing at the caret"
e2e_wait_for "$(printf 'A B0A1 \r\n D6D0 ')" text "$main" $IDC_CODES || fail "the codes did not follow the insert"
wait_unicode "U+554A CJK UNIFIED IDEOGRAPH-554A" "after the insert"
[ "$(probe text "$details" $IDC_DETAIL_CODE)" = "b0a1" ] || fail "the field lost its text"

# Characters beyond the first plane in the result line, which draws them in
# another face (the screenshot shows glyphs, not empty boxes).
xdotool key ctrl+a
xdotool type --delay 80 'U+1F600 U+20BB7'
e2e_wait_for "字符: 😀𠮷" text "$details" $IDC_DETAIL_RESULT || fail "the field shows no 😀𠮷"
e2e_screenshot details-result-beyond "$details"

# An invalid code: named, Insert disabled, Enter inserts nothing.
xdotool key ctrl+a
xdotool type --delay 80 'b0a1 zz'
e2e_wait_for '第 2 组 "zz" 不是GBK 内码 (十六进制)的编码' text "$details" $IDC_DETAIL_RESULT ||
  fail "the invalid group is not named"
e2e_wait_for 0 enabled "$details" $IDC_DETAIL_INSERT || fail "Insert is enabled for an invalid code"
xdotool key Return
sleep 0.5
[ "$(probe text "$main" $IDC_CHARACTERS)" = "$(printf 'A啊\r\n中')" ] || fail "an invalid code inserted text"

# The menu item again only brings the open window forward.
focus_main
xdotool key alt+m
sleep 0.5
xdotool key d
sleep 0.5
[ "$(probe count "$details")" -eq 1 ] || fail "a second details window opened"

# Closing the main window takes the panel with it and ends the program.
probe close "$main"
e2e_wait_exit
echo "details: passed"
