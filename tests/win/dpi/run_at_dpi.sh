#!/usr/bin/env bash
# run_at_dpi.sh DPI PROGRAM [ARGS...]: runs a Windows test program at a display
# scale, in a copy of the project's Wine prefix ($WINEPREFIX) whose LogPixels
# is DPI. The copy is made once, and again only when the prefix it came from
# has been set up anew. Its files are hard links but for the registry, which
# the copy writes on its own: a second or two and little room, not a wineboot.
set -euo pipefail
dpi=$1
shift
base=${WINEPREFIX:?the project Wine prefix}
prefix=$base-dpi$dpi
stamp=$prefix/.zentab-dpi
export WINEDEBUG=${WINEDEBUG:--all}

# A Wine server or service started here must not hold the test's output open,
# or ctest waits for it; so every start but the test's own has no terminal.
quietly() { "$@" </dev/null >/dev/null 2>&1; }

if [ ! -f "$stamp" ] || [ "$base/.zentab-settings" -nt "$stamp" ]; then
  [ -f "$base/system.reg" ] || { echo "run_at_dpi: no prefix in $base (tools/setup)" >&2; exit 1; }
  WINEPREFIX=$prefix quietly wineserver -k || true
  rm -rf "$prefix" "$prefix.new"
  cp -al "$base" "$prefix.new"
  for reg in system.reg user.reg userdef.reg; do
    rm -f "$prefix.new/$reg"
    cp -p "$base/$reg" "$prefix.new/$reg"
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

export WINEPREFIX=$prefix ZENTAB_EXPECTED_DPI=$dpi
quietly wineserver -p5 || true
quietly wine cmd.exe /c exit || true
status=0
wine "$@" || status=$?
quietly wineserver -k || true
exit $status
