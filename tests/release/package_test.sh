#!/usr/bin/env bash
# Checks what tools/package built: each package holds exactly its files, the
# programs in it run, and the Debian package installs with dpkg into a
# temporary root and runs from there.
#   tests/release/package_test.sh [PACKAGE_DIR]
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
dir=${1:-$root/build/packages}
version=$(sed -n 's/^project(zentab VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
arch=$(dpkg --print-architecture)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "package_test: $*"; failures=$((failures + 1)); }
expect_eq() {  # what, got, expected
  [ "$2" = "$3" ] || fail "$1: got [$2], expected [$3]"
}
sorted() { LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//'; }

# The Linux program renders, whichever package it came from.
check_runs() {  # what, program
  expect_eq "$1 renders" "$(printf 'A\xd6\xd0' | "$2" --type gbk --radix hex)" "A D6D0 "
  "$2" --help >/dev/null || fail "$1 --help exits $?"
  expect_eq "$1 --version" "$("$2" --version | head -n 1)" "zentab-codes $version"
}

# The Windows zip: both programs, the README and the Unicode data's licence,
# at the top.
zip=$dir/zentab-$version-win32.zip
if [ -f "$zip" ]; then
  expect_eq "zip contents" "$(python3 -c 'import sys, zipfile
for name in zipfile.ZipFile(sys.argv[1]).namelist(): print(name)' "$zip" | sorted)" \
    "README.txt UNICODE-LICENSE.txt zentab-codes.exe zentab.exe"
  (cd "$work" && mkdir win && cd win && cmake -E tar xf "$zip")
  for exe in zentab.exe zentab-codes.exe; do
    expect_eq "$exe is a Windows program" "$(head -c 2 "$work/win/$exe")" "MZ"
  done
  readme=$work/win/README.txt
  grep -q "$version" "$readme" || fail "README.txt does not name version $version"
  [ "$(grep -c $'\r$' "$readme")" -eq "$(wc -l <"$readme")" ] ||
    fail "README.txt has lines without CR LF"
  grep -q "LICENSE AGREEMENT" "$work/win/UNICODE-LICENSE.txt" ||
    fail "UNICODE-LICENSE.txt holds no licence"
  # Unpacked alone, away from the build, the command line needs nothing beside it.
  expect_eq "zentab-codes.exe from the zip renders" \
    "$(printf 'A' | "$root/tools/wine-run" "$work/win/zentab-codes.exe" --type ascii --radix hex)" "41 "
else
  fail "missing $zip"
fi

# The tarball: one folder with the program, its manual page and the notice.
tgz=$dir/zentab-codes-$version-linux-$(uname -m).tar.gz
top=zentab-codes-$version-linux-$(uname -m)
if [ -f "$tgz" ]; then
  expect_eq "tar.gz contents" "$(tar tzf "$tgz" | grep -v '/$' | sorted)" \
    "$top/bin/zentab-codes $top/share/doc/zentab-codes/copyright $top/share/doc/zentab-codes/unicode-license.txt $top/share/man/man1/zentab-codes.1"
  tar xzf "$tgz" -C "$work"
  check_runs "zentab-codes from the tar.gz" "$work/$top/bin/zentab-codes"
else
  fail "missing $tgz"
fi

# The Debian package: its fields, its files, and a real install.
deb=$dir/zentab-codes_${version}_$arch.deb
if [ -f "$deb" ]; then
  expect_eq "deb Package" "$(dpkg-deb -f "$deb" Package)" "zentab-codes"
  expect_eq "deb Version" "$(dpkg-deb -f "$deb" Version)" "$version"
  expect_eq "deb Architecture" "$(dpkg-deb -f "$deb" Architecture)" "$arch"
  dpkg-deb -f "$deb" Depends | grep -q 'libicu' || fail "deb does not depend on ICU"
  expect_eq "deb contents" "$(dpkg-deb -c "$deb" | awk '{print $NF}' | grep -v '/$' | sorted)" \
    "./usr/bin/zentab-codes ./usr/share/doc/zentab-codes/copyright ./usr/share/doc/zentab-codes/unicode-license.txt ./usr/share/man/man1/zentab-codes.1"
  # A root of its own with an empty package database; its libraries are the
  # host's, so dpkg is told not to look for them there.
  target=$work/root
  mkdir -p "$target/var/lib/dpkg/info" "$target/var/lib/dpkg/updates"
  touch "$target/var/lib/dpkg/status"
  if dpkg --root="$target" --force-depends --force-script-chrootless -i "$deb" >"$work/dpkg.log" 2>&1; then
    expect_eq "dpkg status" "$(dpkg --root="$target" -s zentab-codes 2>/dev/null | sed -n 's/^Status: //p')" \
      "install ok installed"
    check_runs "installed zentab-codes" "$target/usr/bin/zentab-codes"
    page=$target/usr/share/man/man1/zentab-codes.1
    warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
    expect_eq "groff warnings on the installed manual page" "$warnings" ""
    grep -q "zentab-codes $version" "$page" || fail "manual page does not name version $version"
  else
    fail "dpkg -i into a temporary root failed: $(cat "$work/dpkg.log")"
  fi
else
  fail "missing $deb"
fi

[ $failures -eq 0 ] && echo "package_test: all packages as expected"
exit $((failures > 0))
