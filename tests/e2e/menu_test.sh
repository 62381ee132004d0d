# The command menu of the real zentab.exe: where Alt+M and a mouse click open
# it, Copy chosen with the keyboard, import and export through the system's
# own file dialogs with the path typed in, and Exit.
source "$(dirname "$0")/lib.sh" "$@"

title="Zentab"
work=$(mktemp -d /tmp/zentab-Menu-XXXXXX)
trap 'e2e_cleanup; rm -rf "$work"' EXIT
work_windows=$(winepath -w "$work" | tr -d '\r')

# Gives the main window the keyboard: with no window manager, keys go to the
# window under the pointer once Wine has activated it.
focus_main() {
  e2e_click_control "$title" $IDC_CHARACTERS 20 10
  sleep 0.5
}

# Types into the characters box in place of its text until the codes show;
# the first key after an activation can be lost.
type_characters() {  # TEXT CODES
  for _ in 1 2 3; do
    focus_main
    xdotool key ctrl+a
    xdotool type --delay 80 "$1"
    e2e_wait_for "$2" text "$title" $IDC_CODES 2>/dev/null && return 0
  done
  fail "typing '$1' rendered no codes"
}

menu_rect() { probe menu-rect 2>/dev/null; }

wait_menu_open() {
  for _ in $(seq 30); do menu_rect >/dev/null && return 0; sleep 0.1; done
  return 1
}

wait_menu_closed() {
  for _ in $(seq 30); do menu_rect >/dev/null || return 0; sleep 0.1; done
  return 1
}

# Alt+M; a key pressed while Wine is still activating the window can be lost,
# so it tries again after giving the window the keyboard once more.
open_menu_with_keyboard() {
  for _ in 1 2 3; do
    xdotool key alt+m
    wait_menu_open && return 0
    focus_main
  done
  fail "Alt+M opened no menu"
}

# Import and export through the system's Open and Save dialogs. The two items
# share the mnemonic E, so the arrow keys choose the export.
import_file() {  # WINDOWS_PATH
  focus_main
  open_menu_with_keyboard
  xdotool key i
  e2e_choose_file Open "$1"
}
export_codes() {  # WINDOWS_PATH
  focus_main
  open_menu_with_keyboard
  xdotool key Down Down Down Down Down Return
  e2e_choose_file "Save As" "$1"
}

# Waits until the file exists.
wait_file() {
  for _ in $(seq 50); do [ -f "$1" ] && return 0; sleep 0.1; done
  return 1
}

e2e_start_display
wine reg delete 'HKCU\Software\Quendar\Zentab' /f >/dev/null 2>&1 || true
e2e_start_app

type_characters '中文' '5448 4636 '

# Alt+M with the pointer away from the button: the menu at the button's centre.
button=($(probe rect "$title" $IDC_MENU_BUTTON))
open_menu_with_keyboard
menu=($(menu_rect))
centre_x=$((button[0] + (button[2] - button[0]) / 2))
centre_y=$((button[1] + (button[3] - button[1]) / 2))
[ "${menu[0]} ${menu[1]}" = "$centre_x $centre_y" ] ||
  fail "Alt+M opened the menu at ${menu[0]} ${menu[1]}, not at the button's centre $centre_x $centre_y"
xdotool key Escape
wait_menu_closed || fail "Escape did not close the menu"

# A click on the button: the menu at the click.
e2e_click_control "$title" $IDC_MENU_BUTTON 9 7
wait_menu_open || fail "the click opened no menu"
menu=($(menu_rect))
[ "${menu[0]} ${menu[1]}" = "$((button[0] + 9)) $((button[1] + 7))" ] ||
  fail "the click opened the menu at ${menu[0]} ${menu[1]}, not at $((button[0] + 9)) $((button[1] + 7))"
window=($(probe rect "$title"))
import -window root "$screenshots/menu-full.png"
convert "$screenshots/menu-full.png" \
  -crop "$(( (menu[2] > window[2] ? menu[2] : window[2]) + 10 ))x$(( (menu[3] > window[3] ? menu[3] : window[3]) + 10 ))+0+0" \
  +repage "$screenshots/menu.png"
rm -f "$screenshots/menu-full.png"
xdotool key Escape
wait_menu_closed || fail "Escape did not close the menu"

# Copy, chosen by its mnemonic.
focus_main
open_menu_with_keyboard
xdotool key c
e2e_wait_for '5448 4636 ' clipboard || fail "Copy put no codes on the clipboard"

# Import through the Open dialog: LF ends a line, the last line has no end.
printf '\xd6\xd0\nA' > "$work/in.txt"
import_file "$work_windows\\in.txt"
# (The shell drops the last line feed of what the probe prints.)
e2e_wait_for $'中\r\nA\r' text "$title" $IDC_CHARACTERS || fail "the import did not replace the text"
e2e_wait_for $'5448 \r\nA\r' text "$title" $IDC_CODES || fail "the import was not converted"

# Export through the Save dialog: the name lower-cased, ".txt" appended.
export_codes "$work_windows\\Codes"
wait_file "$work/codes.txt" || fail "the export wrote no codes.txt: $(ls "$work")"
for _ in $(seq 20); do [ "$(od -An -c "$work/codes.txt")" = "$(printf '5448 \r\nA\r\n' | od -An -c)" ] && break; sleep 0.1; done
[ "$(od -An -c "$work/codes.txt")" = "$(printf '5448 \r\nA\r\n' | od -An -c)" ] ||
  fail "codes.txt holds $(od -An -c "$work/codes.txt")"

# Names outside code page 936 through the same dialogs: a Cyrillic and Thai
# file imports, and the export writes into the chosen folder "Exp2", not into
# its neighbour "exp2".
printf 'x' > "$work/Текст ไทย.txt"
import_file "$work_windows\\Текст ไทย.txt"
e2e_wait_for $'x\r' text "$title" $IDC_CHARACTERS || fail "the file named outside code page 936 was not imported"
mkdir "$work/Exp2" "$work/exp2"
export_codes "$work_windows\\Exp2\\Коды"
wait_file "$work/Exp2/Коды.txt" || fail "the export wrote no Exp2/Коды.txt: $(ls -R "$work")"
[ -z "$(ls "$work/exp2")" ] || fail "the export wrote into exp2"

# Exit, the last item, closes the program with exit code 0.
focus_main
open_menu_with_keyboard
xdotool key Up Return
e2e_wait_exit
echo "menu: passed"
