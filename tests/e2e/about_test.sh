# The About box of the real zentab.exe: opened from the command menu and from
# the system menu, closed with Escape and with Enter; a screenshot of it, in
# which the title line must be orange-red and the link in its link colours.
source "$(dirname "$0")/lib.sh" "$@"

title="Zentab"
about="关于"

about_gone() {
  for _ in $(seq 50); do
    probe rect "$about" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}

wait_menu() {
  for _ in $(seq 50); do
    probe menu-rect >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

# Clicks into the main window, then at X Y, until a menu opens.
open_menu() {  # X Y of the click that opens it
  for _ in 1 2 3; do
    e2e_click_control "$title" $IDC_CHARACTERS 20 10
    xdotool mousemove "$1" "$2" click 1
    wait_menu && return 0
  done
  return 1
}

# Test programs of the same Wine prefix share its desktop and may take the
# activation, and keys go only to the active window: a click on a blank spot
# of the box makes it active before each key.
press_in_about() {  # KEY
  local rect
  for _ in 1 2 3; do
    rect=($(probe rect "$about" $IDC_ABOUT_TITLE)) || return 0
    xdotool mousemove $((rect[0] - 20)) $((rect[3] + 20)) click 1
    xdotool key "$1"
    about_gone && return 0
  done
  return 1
}

# Pixels of exactly COLOUR within a rectangle of the screenshot.
count_colour() {  # SHOT LEFT TOP RIGHT BOTTOM COLOUR
  local shot=$1 left=$2 top=$3 right=$4 bottom=$5 colour=$6
  convert "$shot" -crop "$((right - left))x$((bottom - top))+$left+$top" +repage \
    -format %c histogram:info:- | awk -v c="$colour" 'index(toupper($0), c) { n += $1 } END { print n + 0 }'
}

# Waits until the screen shows more than MIN pixels of COLOUR in the rectangle.
wait_colour() {  # MIN COLOUR LEFT TOP RIGHT BOTTOM
  local shot count=0
  shot=$(mktemp --suffix=.png)
  for _ in $(seq 30); do
    import -window root "$shot"
    count=$(count_colour "$shot" "${@:3:4}" "$2")
    [ "$count" -gt "$1" ] && break
    sleep 0.1
  done
  rm -f "$shot"
  [ "$count" -gt "$1" ]
}

e2e_start_display
e2e_start_app
main_rect=($(probe rect "$title"))
# A radix button that is not checked yet, to see whether clicks reach the window.
for radix in $IDC_RADIX_BINARY $IDC_RADIX_OCTAL $IDC_RADIX_DECIMAL $IDC_RADIX_HEX; do
  [ "$(probe checked "$title" $radix)" = 0 ] && break
done

# From the command menu: the menu button, then the access key of 关于(&A).
button=($(probe rect "$title" $IDC_MENU_BUTTON))
open_menu $(( (button[0] + button[2]) / 2 )) $(( (button[1] + button[3]) / 2 )) ||
  fail "the command menu did not open"
xdotool key a
e2e_wait_window "$about" || fail "the command menu's About item did not open the box"
# The title names the major and minor version set in CMake.
version=$(sed -n 's/^project(zentab VERSION \([0-9]*\.[0-9]*\).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")
e2e_wait_for "Zentab 编码 V $version" text "$about" $IDC_ABOUT_TITLE || fail "the title line is wrong"
e2e_wait_for "联系作者" text "$about" $IDC_CONTACT_LINK || fail "the link's text is wrong"

# The screenshot shows the title line in orange-red and the link in its colour.
title_rect=($(probe rect "$about" $IDC_ABOUT_TITLE))
link_rect=($(probe rect "$about" $IDC_CONTACT_LINK))
wait_colour 50 "#FF5800" "${title_rect[@]}" || fail "the title line is not orange-red"
wait_colour 20 "#0000EE" "${link_rect[@]}" || fail "the link is not in its link colour"
e2e_screenshot about "$about"

# The pointer over the link: the hover colour; away from it, the link colour
# again. It is never clicked: that would start the prefix's mail program.
# Other programs of the prefix may move the desktop's pointer, which ends the
# hover at the label's next poll; the pointer then comes again.
hovered=no
for _ in 1 2 3; do
  xdotool mousemove $((title_rect[0] - 20)) $((title_rect[3] + 20))
  xdotool mousemove $(( (link_rect[0] + link_rect[2]) / 2 )) $(( (link_rect[1] + link_rect[3]) / 2 ))
  wait_colour 20 "#FF0000" "${link_rect[@]}" && hovered=yes && break
done
[ $hovered = yes ] || fail "the hovered link is not in its hover colour"
xdotool mousemove $((title_rect[0] - 20)) $((title_rect[3] + 20))
wait_colour 20 "#0000EE" "${link_rect[@]}" || fail "the link did not return to its link colour"

# Modal: a click on the part of a code-type button beside the box does nothing.
# (A box that has grown over the whole column leaves nothing to click.)
about_rect=($(probe rect "$about"))
code_type=$IDC_TYPE_UTF16
[ "$(probe checked "$title" $code_type)" = 0 ] || code_type=$IDC_TYPE_UTF8
button=($(probe rect "$title" $code_type))
if [ $((button[2] - 3)) -gt "${about_rect[2]}" ]; then
  xdotool mousemove $((button[2] - 3)) $(( (button[1] + button[3]) / 2 )) click 1
  sleep 0.5
  [ "$(probe checked "$title" $code_type)" = 0 ] || fail "the main window took a click under the About box"
fi

press_in_about Escape || fail "Escape did not close the About box"

# From the system menu: its icon at the caption's left, then the About item,
# the second from the bottom.
open_menu $((main_rect[0] + 8)) $((main_rect[1] + 10)) || fail "the system menu did not open"
xdotool key --delay 150 Up Up Return
e2e_wait_window "$about" || fail "the system menu's About item did not open the box"
press_in_about Return || fail "Enter did not close the About box"

# The main window is usable again and closes as ever.
# The box's window may linger a moment after it has hidden itself.
for _ in $(seq 20); do
  e2e_click_control "$title" $radix
  [ "$(probe checked "$title" $radix)" = 1 ] && break
  sleep 0.2
done
[ "$(probe checked "$title" $radix)" = 1 ] || fail "the main window takes no clicks after the box"
e2e_click_close_box "$title"
e2e_wait_exit
echo "about box: passed"
