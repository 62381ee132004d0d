# The palette in the real zentab.exe: opened from the command menu with the
# mouse, a category picked and a symbol double-clicked with the real mouse,
# both boxes of the main window read back, closed and reopened, and closed
# together with the main window.
source "$(dirname "$0")/lib.sh" "$@"

main="Zentab"
palette="常用字符"
key='HKCU\Software\Quendar\Zentab'

center_of() {  # left top right bottom
  echo $((($1 + $3) / 2)) $((($2 + $4) / 2))
}

# Opens the command menu with a click on its button and clicks the palette's
# item. The menu belongs to another process, so its item rows are found on
# the screen: the palette's item is the first of the two between the second
# and third separator.
open_palette_from_menu() {
  e2e_click_control "$main" $IDC_MENU_BUTTON
  local menu=""
  for _ in $(seq 50); do menu=$(probe menu-rect 2>/dev/null) && break; sleep 0.1; done
  [ -n "$menu" ] || fail "the command menu did not open"
  menu=($menu)
  # Off the menu, so no item is highlighted while the separators are sought.
  xdotool mousemove $((menu[2] + 40)) $((menu[3] + 40))
  sleep 0.3
  local separators
  separators=($(import -window root png:- |
    convert png:- -crop "1x$((menu[3] - menu[1]))+$((menu[0] + 6))+${menu[1]}" +repage txt:- |
    awk -F'[,: ]+' 'NR > 1 { rows[$2] = $NF; seen[$NF]++; if ($2 > last) last = $2 }
      END {
        for (c in seen) if (seen[c] > best) { best = seen[c]; background = c }
        # Thin lines away from the border are the separators.
        start = -1
        for (r = 3; r < last - 2; r++) {
          if (rows[r] != background && start < 0) start = r
          if (rows[r] == background && start >= 0) {
            if (r - start <= 3) print int((start + r - 1) / 2)
            start = -1
          }
        }
      }'))
  [ "${#separators[@]}" -eq 4 ] || fail "found ${#separators[@]} separators in the menu, not 4"
  xdotool mousemove $((menu[0] + 30)) $((menu[1] + separators[1] + (separators[2] - separators[1]) / 4)) click 1
}

double_click_item() {  # INDEX
  local rect; rect=($(probe item-rect "$palette" $IDC_PALETTE_LIST "$1")) || fail "no item $1"
  xdotool mousemove $(center_of "${rect[@]}") click --repeat 2 --delay 80 1
}

first_item() { probe list "$palette" $IDC_PALETTE_LIST | head -n 1; }
item_count() { probe list "$palette" $IDC_PALETTE_LIST | wc -l; }

e2e_start_display
wine reg delete "$key" /f >/dev/null 2>&1 || true
e2e_start_app

# GBK internal code in hex, chosen with the mouse; one character typed first.
e2e_click_control "$main" $IDC_TYPE_GBK
e2e_click_control "$main" $IDC_RADIX_HEX
e2e_click_control "$main" $IDC_CHARACTERS 20 10
xdotool type --delay 80 'A中'
e2e_wait_for 'A D6D0 ' text "$main" $IDC_CODES || fail "typing rendered no codes"

open_palette_from_menu
e2e_wait_window "$palette" || fail "the menu item opened no palette"
e2e_wait_for 1 checked "$palette" $IDC_PALETTE_PUNCTUATION || fail "the palette did not open on punctuation"
[ "$(item_count)" -eq 113 ] || fail "punctuation lists $(item_count) items"
[ "$(first_item)" = "、" ] || fail "punctuation starts with '$(first_item)'"

e2e_click_control "$palette" $IDC_PALETTE_GREEK
e2e_wait_for 1 checked "$palette" $IDC_PALETTE_GREEK || fail "希腊字母 did not check"
for _ in $(seq 50); do [ "$(first_item)" = "Α" ] && break; sleep 0.1; done
[ "$(first_item)" = "Α" ] || fail "the Greek letters start with '$(first_item)'"
[ "$(item_count)" -eq 48 ] || fail "the Greek letters list $(item_count) items"

double_click_item 0
e2e_wait_for 'A中Α' text "$main" $IDC_CHARACTERS || fail "the double-click appended no Alpha"
e2e_wait_for 'A D6D0 A6A1 ' text "$main" $IDC_CODES || fail "the double-click appended no codes"
e2e_wait_for 0 selection "$palette" $IDC_PALETTE_LIST || fail "the double-clicked item is not selected"

# Both windows in one picture: the palette sits beside the main window.
m=($(probe rect "$main")) p=($(probe rect "$palette"))
left=$((m[0] < p[0] ? m[0] : p[0])) top=$((m[1] < p[1] ? m[1] : p[1]))
right=$((m[2] > p[2] ? m[2] : p[2])) bottom=$((m[3] > p[3] ? m[3] : p[3]))
[ "$left" -ge 0 ] || left=0
[ "$top" -ge 0 ] || top=0
import -window root "$screenshots/palette-full.png"
convert "$screenshots/palette-full.png" -crop "$((right - left))x$((bottom - top))+$left+$top" \
  +repage "$screenshots/palette.png"
rm -f "$screenshots/palette-full.png"

# Enter and Escape in the list leave it open.
e2e_click_control "$palette" $IDC_PALETTE_LIST 20 8
xdotool key --delay 80 Return Escape
sleep 0.3
[ "$(probe count "$palette")" -eq 1 ] || fail "Enter or Escape closed the palette"

# The menu item again only activates the open palette.
open_palette_from_menu
sleep 0.5
[ "$(probe count "$palette")" -eq 1 ] || fail "a second palette opened"
e2e_wait_for 1 checked "$palette" $IDC_PALETTE_GREEK || fail "the open palette lost its category"

# Its close box closes it alone; the next opening starts on punctuation.
e2e_click_close_box "$palette"
e2e_wait_for 0 count "$palette" || fail "the close box left the palette open"
[ "$(probe count "$main")" -eq 1 ] || fail "closing the palette closed the main window"
open_palette_from_menu
e2e_wait_window "$palette" || fail "the palette did not reopen"
e2e_wait_for 1 checked "$palette" $IDC_PALETTE_PUNCTUATION || fail "the reopened palette is not on punctuation"
[ "$(first_item)" = "、" ] || fail "the reopened palette starts with '$(first_item)'"

# Closing the main window takes the palette with it and ends the program.
probe close "$main"
e2e_wait_exit
echo "palette: passed"
