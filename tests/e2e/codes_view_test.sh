# The codes box of the real zentab.exe, with real keystrokes and clicks: the
# codes of the characters selected with Shift+arrows are selected; Tab into
# the box keeps them and Ctrl+C copies them; a drag selects and a double-click
# selects the character, keeping the focus; the wheel and the scroll bar scroll. Screenshots of a
# mirrored selection and of a long binary text scrolled to its middle.
source "$(dirname "$0")/lib.sh" "$@"

title="Zentab"
key='HKCU\Software\Quendar\Zentab'
codes=$IDC_CODES

selected() { e2e_wait_for "$1" selected "$title" $codes; }
first_line() { probe first-line "$title" $codes; }
# Waits until the codes box holds more than $1 lines; prints how many it holds.
lines_over() {
  local lines=0
  for _ in $(seq 100); do
    lines=$(probe line-count "$title" $codes)
    [ "$lines" -gt "$1" ] && break
    sleep 0.1
  done
  echo "$lines"
}

# A screen point inside the character at position $1 of the codes box.
point_of() {
  local at; at=($(probe char-point "$title" $codes "$1"))
  echo $((at[0] + 3)) $((at[1] + 6))
}

e2e_start_display
wine reg delete "$key" /f >/dev/null 2>&1 || true
e2e_start_app

e2e_click_control "$title" $IDC_TYPE_GBK  # GBK 内码
e2e_click_control "$title" $IDC_RADIX_HEX  # 十六进制
e2e_click_control "$title" $IDC_CHARACTERS 20 10
# One character at a time, each once the window has taken the one before: a
# Chinese character is typed through a key that xdotool binds for it a moment,
# which a busy window can miss.
for step in 'A|A' '中|A D6D0 ' 'b|A D6D0 b' '汉|A D6D0 b BABA ' '字|A D6D0 b BABA D7D6 '; do
  xdotool type --delay 150 "${step%%|*}"
  e2e_wait_for "${step#*|}" text "$title" $codes || fail "typing ${step%%|*} rendered no codes"
done
selected '' || fail "a caret at the end selected codes"

# Shift+arrows in the characters box select the codes of those characters.
xdotool key --delay 80 shift+Left
selected 'D7D6' || fail "Shift+Left did not select the last character's codes"
xdotool key --delay 80 shift+Left
selected 'BABA D7D6' || fail "a second Shift+Left did not extend the codes"
xdotool key --delay 80 Home shift+Right shift+Right
selected 'A D6D0' || fail "Home and Shift+Right did not select the first codes"
e2e_wait_for $IDC_CHARACTERS focus "$title" || fail "the characters box lost the focus"
e2e_screenshot codes-mirrored "$title"

# Tab into the codes box keeps the selection; Ctrl+C copies exactly that.
xdotool key --delay 80 Tab
e2e_wait_for $codes focus "$title" || fail "Tab did not reach the codes box"
selected 'A D6D0' || fail "Tab into the codes box changed its selection"
xdotool key --delay 80 ctrl+c
e2e_wait_for 'A D6D0' clipboard || fail "Ctrl+C did not copy the selected codes"
e2e_screenshot codes-focused "$title"

# A drag selects from where the button went down to where it came up.
read -r x1 y1 <<<"$(point_of 2)"
read -r x2 y2 <<<"$(point_of 13)"
xdotool mousemove "$((x1 - 3))" "$y1" mousedown 1
sleep 0.2
xdotool mousemove "$((x1 + 20))" "$y1"
sleep 0.2
xdotool mousemove "$((x2 - 3))" "$y2"
sleep 0.2
xdotool mouseup 1
selected 'D6D0 b BABA' || fail "the drag did not select"

# A double-click on a code group selects its character in the characters box;
# the focus stays in the codes box, so Delete there removes nothing.
read -r x y <<<"$(point_of 10)"
xdotool mousemove "$x" "$y" click --repeat 2 --delay 60 1
e2e_wait_for '3 4' sel "$title" $IDC_CHARACTERS || fail "the double-click did not select 汉"
e2e_wait_for $codes focus "$title" || fail "the double-click took the focus from the codes box"
selected 'BABA' || fail "the codes of the double-clicked character are not selected"
xdotool key --delay 80 Delete
sleep 0.3
e2e_wait_for 'A D6D0 b BABA D7D6 ' text "$title" $codes || fail "Delete after a double-click edited the text"
selected 'BABA' || fail "Delete after a double-click lost the codes' selection"

# Enough codes to scroll: UTF-16 binary of 60 more letters.
e2e_click_control "$title" $IDC_TYPE_UTF16  # UTF-16 码
e2e_click_control "$title" $IDC_RADIX_BINARY  # 二进制
e2e_click_control "$title" $IDC_CHARACTERS 20 10
xdotool key --delay 40 ctrl+End
xdotool type --delay 30 'abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefgh'
lines=$(lines_over 30)
[ "$lines" -gt 30 ] || fail "only $lines lines of codes"
# The caret is at the end, so the view shows the last codes.
top=$(first_line)
[ "$top" -gt 10 ] || fail "the codes of the caret at the end are not in view (top line $top)"

# The wheel, over the focused codes box, scrolls by the system's three lines.
rect=($(probe rect "$title" $codes))
cx=$(( (rect[0] + rect[2]) / 2 - 10 )) cy=$(( (rect[1] + rect[3]) / 2 ))
xdotool mousemove "$cx" "$cy" click 1
sleep 0.3
top=$(first_line)
xdotool click 4
e2e_wait_for $((top - 3)) first-line "$title" $codes || fail "the wheel did not scroll up three lines"
xdotool click 4
e2e_wait_for $((top - 6)) first-line "$title" $codes || fail "a second notch did not scroll"
xdotool click 5
e2e_wait_for $((top - 3)) first-line "$title" $codes || fail "the wheel did not scroll down"

# The scroll bar: its arrows scroll a line, its track a page.
bar=($(probe scroll-bar "$title" $codes))
arrow=$(( bar[2] - bar[0] ))
bx=$(( (bar[0] + bar[2]) / 2 ))
xdotool mousemove "$bx" $(( bar[1] + arrow / 2 )) click 1
e2e_wait_for $((top - 4)) first-line "$title" $codes || fail "the up arrow did not scroll a line"
xdotool mousemove "$bx" $(( bar[3] - arrow / 2 )) click 1
e2e_wait_for $((top - 3)) first-line "$title" $codes || fail "the down arrow did not scroll a line"
xdotool mousemove "$bx" $(( bar[1] + arrow + 2 )) click 1
paged=""
for _ in $(seq 50); do
  paged=$(first_line)
  [ "$paged" -lt $((top - 3 - 5)) ] && break
  sleep 0.1
done
[ "$paged" -lt $((top - 3 - 5)) ] || fail "a click on the track above the thumb did not page up ($paged)"

# A long text in UTF-8 binary, scrolled to its middle, for the eye.
long="$screenshots/codes-long.txt"
: >"$long"
for _ in $(seq 40); do printf 'Zentab 汉字编码查看器 shows the codes of 中文 and English text. ' >>"$long"; done
probe put-clipboard "$(winepath -w "$long" | tr -d '\r')" || fail "could not put the text on the clipboard"
e2e_click_control "$title" $IDC_TYPE_UTF8  # UTF-8 码
e2e_click_control "$title" $IDC_MENU_BUTTON  # 菜单(&M)
for _ in $(seq 50); do probe menu-rect >/dev/null 2>&1 && break; sleep 0.1; done
probe menu-rect >/dev/null 2>&1 || fail "the command menu did not open"
xdotool key p
lines=$(lines_over 500)
[ "$lines" -gt 500 ] || fail "the pasted text gave only $lines lines of codes"
top=$(first_line)
probe line-scroll "$title" $codes $(( lines / 2 - top ))
e2e_wait_for $(( lines / 2 )) first-line "$title" $codes || fail "could not scroll to the middle"
sleep 0.3
e2e_screenshot codes-long-middle "$title"

probe close "$title"
e2e_wait_exit
echo "codes view: passed"
