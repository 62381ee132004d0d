# The real zentab.exe on a display of its own: real keystrokes (Chinese too)
# and mouse clicks, the codes read back from outside, the close box and
# Escape that keeps the window, the exit code and the settings stored in the
# registry.
source "$(dirname "$0")/lib.sh" "$@"

title="Zentab"
key='HKCU\Software\Quendar\Zentab'

# The value's data as reg shows it (0x4), or nothing when it is missing.
stored() {
  wine reg query "$key" /v "$1" 2>/dev/null | tr -d '\r' | awk -v name="$1" '$1 == name { print $2 " " $3 }'
}

# Clicks into the characters box at its start and types there.
type_into_characters() {
  e2e_click_control "$title" $IDC_CHARACTERS 20 10
  xdotool type --delay 80 "$1"
}

e2e_start_display
wine reg delete "$key" /f >/dev/null 2>&1 || true

# First start: the empty key appears, the defaults are checked, it is topmost.
e2e_start_app
wine reg query "$key" >/dev/null 2>&1 || fail "the first start created no settings key"
[ -z "$(stored type)$(stored sys)" ] || fail "the new key is not empty"
e2e_wait_for 1 checked "$title" $IDC_TYPE_QUWEI || fail "区位码 is not checked at the first start"
e2e_wait_for 1 checked "$title" $IDC_RADIX_DECIMAL || fail "十进制 is not checked at the first start"
e2e_wait_for 1 topmost "$title" || fail "the window is not topmost"

type_into_characters 'A中b'
e2e_wait_for 'A 5448 b' text "$title" $IDC_CODES || fail "typing rendered no codes"

# Radio buttons clicked with the mouse render at once.
e2e_click_control "$title" $IDC_TYPE_GBK
e2e_wait_for 'A 214:208 b' text "$title" $IDC_CODES || fail "GBK 内码 did not render"
e2e_click_control "$title" $IDC_RADIX_HEX
e2e_wait_for 'A D6D0 b' text "$title" $IDC_CODES || fail "十六进制 did not render"

# Enter changes nothing; Ctrl+Enter breaks the line and renders.
e2e_click_control "$title" $IDC_CHARACTERS 200 10
xdotool key --delay 80 End Return
xdotool type --delay 80 '码'
e2e_wait_for 'A中b码' text "$title" $IDC_CHARACTERS || fail "Enter changed the text"
xdotool key --delay 80 ctrl+Return
xdotool type --delay 80 '汉字 x'
e2e_wait_for $'A D6D0 b C2EB \r\n BABA D7D6  x' text "$title" $IDC_CODES ||
  fail "Ctrl+Enter and the typed Chinese did not render"

e2e_screenshot main "$title"

e2e_click_close_box "$title"
e2e_wait_exit
[ "$(stored type)" = "REG_DWORD 0x4" ] || fail "type stored as '$(stored type)'"
[ "$(stored sys)" = "REG_DWORD 0x3" ] || fail "sys stored as '$(stored sys)'"

# Next start: the stored choice is checked. Escape throws nothing away; the
# close box then saves the new choice.
e2e_start_app
e2e_wait_for 1 checked "$title" $IDC_TYPE_GBK || fail "the stored code type is not checked"
e2e_wait_for 1 checked "$title" $IDC_RADIX_HEX || fail "the stored radix is not checked"
e2e_wait_for '' text "$title" $IDC_CHARACTERS || fail "the characters box is not empty"
e2e_click_control "$title" $IDC_TYPE_UTF8
e2e_wait_for 1 checked "$title" $IDC_TYPE_UTF8 || fail "UTF-8 码 did not check"
type_into_characters 'x'
e2e_wait_for 'x' text "$title" $IDC_CHARACTERS || fail "typing after the restart showed nothing"
xdotool key Escape
sleep 1
kill -0 "$app_pid" 2>/dev/null || fail "Escape ended the program"
e2e_wait_for 'x' text "$title" $IDC_CHARACTERS || fail "Escape changed the text"
e2e_click_close_box "$title"
e2e_wait_exit
[ "$(stored type)" = "REG_DWORD 0x6" ] || fail "the close box stored type '$(stored type)'"
echo "main window: passed"
