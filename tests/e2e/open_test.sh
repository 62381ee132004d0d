# The real zentab.exe started with a file's path, as "Open with" starts it:
# a name with spaces and Chinese is imported and rendered; a path that names
# no readable file gets a message that names it, and the program runs empty.
source "$(dirname "$0")/lib.sh" "$@"

title="Zentab"
work=$(mktemp -d /tmp/zentab-open-XXXXXX)
trap 'e2e_cleanup; rm -rf "$work"' EXIT
work_windows=$(winepath -w "$work" | tr -d '\r')

# Starts the program with one argument; its process id is in $app_pid.
start_with() {  # ARGUMENT
  wine "$ZENTAB_EXE" "$1" &
  app_pid=$!
  e2e_pids+=($app_pid)
}

close_main() {
  e2e_click_close_box "$title"
  e2e_wait_exit
}

e2e_start_display
wine reg delete 'HKCU\Software\Quendar\Zentab' /f >/dev/null 2>&1 || true

printf '\xd6\xd0\nA' > "$work/汉字 文本.txt"
start_with "$work_windows\\汉字 文本.txt"
e2e_wait_window "$title" || fail "the main window did not appear"
e2e_wait_for $'中\r\nA\r' text "$title" $IDC_CHARACTERS || fail "the named file was not imported"
e2e_wait_for $'5448 \r\nA\r' text "$title" $IDC_CODES || fail "the named file was not converted"
# The box has the focus at the start: the caret stands before the text, and
# nothing of it is selected, so a first key does not replace it all.
e2e_wait_for '0 0' sel "$title" $IDC_CHARACTERS || fail "the named file's text is selected"
close_main

# The message box is captioned with the program file's name.
start_with "$work_windows\\missing file.txt"
e2e_wait_window zentab || fail "no message for a file that cannot be read"
message=$(probe text zentab 65535 2>/dev/null)
case "$message" in
  "无法打开文件“$work_windows\\missing file.txt”。"*) ;;
  *) fail "the message says '$message'" ;;
esac
rect=($(probe rect zentab))
xdotool mousemove $(( (rect[0] + rect[2]) / 2 )) $(( (rect[1] + rect[3]) / 2 )) click 1
xdotool key Return
for _ in $(seq 50); do probe rect zentab >/dev/null 2>&1 || break; sleep 0.1; done
probe rect zentab >/dev/null 2>&1 && fail "the message box did not close"
e2e_wait_for '' text "$title" $IDC_CHARACTERS || fail "the characters box is not empty"
e2e_wait_for '' text "$title" $IDC_CODES || fail "the codes box is not empty"
close_main
echo "open: passed"
