# The real zentab.exe importing files in GB 18030, UTF-8 (without a mark),
# UTF-16 (with one) and GBK through the Open dialog: each is read whole,
# characters above U+FFFF too, and the codes are those of each scalar value.
source "$(dirname "$0")/lib.sh" "$@"

title="Zentab"
work=$(mktemp -d /tmp/zentab-unicode-import-XXXXXX)
trap 'e2e_cleanup; rm -rf "$work"' EXIT
work_windows=$(winepath -w "$work" | tr -d '\r')

import_file() {  # WINDOWS_PATH
  probe command "$title" $ID_IMPORT_TEXT
  e2e_choose_file Open "$1"
}

e2e_start_display
wine reg delete 'HKCU\Software\Quendar\Zentab' /f >/dev/null 2>&1 || true
e2e_start_app
e2e_click_control "$title" $IDC_TYPE_UNICODE
e2e_click_control "$title" $IDC_RADIX_HEX
e2e_wait_for 1 checked "$title" $IDC_RADIX_HEX || fail "十六进制 did not check"

# Imported: the same text in four encodings.
printf 'A\x94\x39\xfc\x36\x95\x34\xb2\x35\xd6\xd0' > "$work/gb18030.txt"
printf 'A😀𠮷中' > "$work/utf8.txt"
printf '\xff\xfeA\x00\x3d\xd8\x00\xde\x42\xd8\xb7\xdf\x2d\x4e' > "$work/utf16.txt"
printf 'A\xd6\xd0\xce\xc4\xb2\xe2\xca\xd4' > "$work/gbk.txt"
files=(
  "gb18030.txt:A😀𠮷中:0041 01F600 020BB7 4E2D "
  "utf8.txt:A😀𠮷中:0041 01F600 020BB7 4E2D "
  "utf16.txt:A😀𠮷中:0041 01F600 020BB7 4E2D "
  "gbk.txt:A中文测试:0041 4E2D 6587 6D4B 8BD5 "
)
# The last line gets its line break, CR LF (the probe's output loses the LF).
for entry in "${files[@]}"; do
  IFS=: read -r name characters codes <<<"$entry"
  import_file "$work_windows\\$name"
  e2e_wait_for "$characters"$'\r' text "$title" $IDC_CHARACTERS || fail "$name was not read whole"
  e2e_wait_for "${codes}000D 000A " text "$title" $IDC_CODES || fail "the codes of $name"
done

e2e_click_close_box "$title"
e2e_wait_exit
echo "unicode import: passed"
