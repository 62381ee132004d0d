# The real zentab.exe exports its codes onto a disk that fills on the way:
# the message names the file, the old file keeps its bytes, and nothing is
# left beside it. The disk is a small tmpfs mounted for the test, which takes
# root; where mounting is refused the test says so and is skipped.
source "$(dirname "$0")/lib.sh" "$@"

title="Zentab"
work=$(mktemp -d /tmp/zentab-full-disk-XXXXXX)
disk=$work/disk
mkdir "$disk"
if ! mount -t tmpfs -o size=256k zentab-full-disk "$disk" 2>/dev/null; then
  rm -rf "$work"
  echo "SKIP: cannot mount a small disk here (mounting takes root)"
  exit 77
fi
trap 'e2e_cleanup; umount -l "$disk"; rm -rf "$work"' EXIT
disk_windows=$(winepath -w "$disk" | tr -d '\r')

# 2,500 lines of 40 Chinese characters: about 200 KB of text, and 500 KB of
# codes in the first-start form, twice what the disk holds.
line=$(printf '\xd6\xd0%.0s' $(seq 40))
for _ in $(seq 2500); do printf '%s\n' "$line"; done > "$work/text.txt"
printf 'old codes' > "$disk/codes.txt"

e2e_start_display
wine reg delete 'HKCU\Software\Quendar\Zentab' /f >/dev/null 2>&1 || true
wine "$ZENTAB_EXE" "$(winepath -w "$work/text.txt" | tr -d '\r')" &
app_pid=$!
e2e_pids+=($app_pid)
e2e_wait_window "$title" || fail "the main window did not appear"
for _ in $(seq 100); do
  [ "$(probe line-count "$title" $IDC_CODES 2>/dev/null || echo 0)" -gt 2500 ] && break
  sleep 0.1
done
[ "$(probe line-count "$title" $IDC_CODES)" -gt 2500 ] || fail "the text was not imported and converted"

# "codes" becomes codes.txt, which exists: the program asks, and the answer is yes.
probe command "$title" $ID_EXPORT_CODES
e2e_choose_file "Save As" "$disk_windows\\codes"
e2e_wait_window zentab || fail "no question before codes.txt is replaced"
probe click zentab 6  # IDYES

message=""
for _ in $(seq 100); do
  message=$(probe text zentab 65535 2>/dev/null || true)
  [ -n "$message" ] && [ "${message#*codes.txt}" != "$message" ] && break
  sleep 0.1
done
expected="写入文件“${disk_windows,,}\\codes.txt”时出错。"
# The path as written: lower-cased; the system's reason follows.
[[ "${message,,}" == "${expected,,}"?* ]] || fail "the message says '$message', not '$expected …'"
[ "$(cat "$disk/codes.txt")" = "old codes" ] || fail "the old file now holds $(wc -c <"$disk/codes.txt") bytes"
[ "$(ls -A "$disk")" = "codes.txt" ] || fail "the disk holds $(ls -A "$disk" | tr '\n' ' ')"
[ "$(df --output=used -k "$disk" | tail -1 | tr -d ' ')" -le 8 ] || fail "space is still taken on the disk"

probe click zentab 1  # the message's OK
for _ in $(seq 50); do probe rect zentab >/dev/null 2>&1 || break; sleep 0.1; done
probe close "$title"
e2e_wait_exit
