#!/usr/bin/env bash
# run_at_dpi.sh DPI PROGRAM [ARGS...]: runs a Windows test program at a display
# scale, in a copy of the tests' Wine prefix (or $WINEPREFIX's) whose LogPixels
# is DPI. The copy is made once, and again only when the prefix it came from
# has been set up anew. Wine's own files in it are hard links: a few seconds
# and little room, not a wineboot.
set -euo pipefail
dpi=$1
shift
source "$(dirname "$0")/../../../../tools/lib.sh"
zentab_wine_env "${WINEPREFIX:-}"
zentab_prepare_prefix
base=$WINEPREFIX
prefix=$base-dpi$dpi
stamp=$prefix/.zentab-dpi-copy

# A Wine server or service started here must not hold the test's output open,
# or ctest waits for it; so every start but the test's own has no terminal.
quietly() { "$@" </dev/null >/dev/null 2>&1; }

if [ ! -f "$stamp" ] || [ "$base/.zentab-settings" -nt "$stamp" ]; then
  [ -f "$base/system.reg" ] || { echo "run_at_dpi: no prefix in $base (tools/setup)" >&2; exit 1; }
  WINEPREFIX=$prefix quietly wineserver -k || true
  rm -rf "$prefix" "$prefix.new"
  cp -al "$base" "$prefix.new"
  # Wine's libraries and programs, nearly all of a prefix, are never written
  # once it is set up and stay links; every other file, the registry with
  # them, becomes a copy of its own, so nothing written here reaches $base.
  find "$prefix.new" -type f -links +1 ! -path '*/windows/system32/*' \
    ! -path '*/windows/syswow64/*' -print0 |
    while IFS= read -r -d '' file; do
      cp -p "$file" "$file.copy" && mv -f "$file.copy" "$file"
    done
  # Wine takes the system's DPI from both values.
  WINEPREFIX=$prefix.new quietly wine reg add 'HKCU\Control Panel\Desktop' \
    /v LogPixels /t REG_DWORD /d "$dpi" /f
  WINEPREFIX=$prefix.new quietly wine reg add \
    'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts' \
    /v LogPixels /t REG_DWORD /d "$dpi" /f
  WINEPREFIX=$prefix.new quietly wineserver -w
  mv "$prefix.new" "$prefix"
  touch "$stamp"
fi

zentab_wine_env "$prefix"
export ZENTAB_EXPECTED_DPI=$dpi
# A display of its own as well as a desktop of its own: the test then shares
# nothing with the others and runs beside them. Its screen is 1280x1024 at
# 100 % and grows with the scale, as screens of higher scales are larger: the
# windows then have the room beside the main window at every scale that they
# have at 100 %.
zentab_start_display "$((1280 * dpi / 96))x$((1024 * dpi / 96))" || { echo "run_at_dpi: no display" >&2; exit 1; }
trap 'kill "$zentab_display_pid" 2>/dev/null' EXIT
quietly wineserver -p5 || true
quietly wine cmd.exe /c exit || true
status=0
wine "$@" || status=$?
quietly wineserver -k || true
exit $status
