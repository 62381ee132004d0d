# Shared steps of the end-to-end tests. Source it with the program's and the
# probe's paths as $1 and $2. Each test gets a display of its own and a copy
# of the tests' prefix, with a Wine server, desktop and clipboard of its own:
# the tests run side by side without taking one another's activation, focus,
# clipboard or settings.
set -euo pipefail
ZENTAB_EXE=$1
PROBE_EXE=$2
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# Control and command ids by name, from the header the program is built with.
eval "$(sed -n 's/^#define \(IDC\?_[A-Z0-9_]*\) \([0-9]*\)$/\1=\2/p' "$root/res/resource.h")"
source "$root/tools/lib.sh"
zentab_wine_env "${WINEPREFIX:-}"
zentab_prepare_prefix
e2e_prefix=$(mktemp -d "$WINEPREFIX-e2e-XXXXXX")
zentab_copy_prefix "$WINEPREFIX" "$e2e_prefix"
zentab_wine_env "$e2e_prefix"
screenshots="$root/build/screenshots"
mkdir -p "$screenshots"

e2e_pids=()
e2e_cleanup() {
  for pid in "${e2e_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wineserver -k </dev/null >/dev/null 2>&1 || true
  [ -n "$e2e_prefix" ] && rm -rf "$e2e_prefix"
}
trap e2e_cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# A private X display, so tests never share the mouse or the focus. It starts
# as the test starts, before Wine's desktop, which stays on the display it
# was started on.
e2e_display=""
e2e_start_display() {
  [ -n "$e2e_display" ] && return 0
  zentab_start_display || fail "no display"
  e2e_pids+=("$zentab_display_pid")
  e2e_display=$DISPLAY
}
e2e_start_display
# The prefix's server and services, started with no pipe of the test's: a
# server that holds the test's output open makes ctest wait for it.
wineserver -p5 </dev/null >/dev/null 2>&1 || true
wine cmd.exe /c exit </dev/null >/dev/null 2>&1 || true
# The probe looks only at this program's windows.
ZENTAB_PROBE_APP=$(winepath -w "$ZENTAB_EXE" 2>/dev/null | tr -d '\r')
export ZENTAB_PROBE_APP

probe() { wine "$PROBE_EXE" "$@"; }

# Starts the program; its process id is in $app_pid.
e2e_start_app() {
  wine "$ZENTAB_EXE" &
  app_pid=$!
  e2e_pids+=($app_pid)
  e2e_wait_window "Zentab" || fail "the main window did not appear"
}

# Waits until a top-level window whose caption starts with $1 shows.
e2e_wait_window() {
  for _ in $(seq 200); do
    probe rect "$1" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

# Waits until probe's output for the given arguments equals the expected text.
e2e_wait_for() {
  local expected=$1; shift
  local actual=""
  for _ in $(seq 100); do
    actual=$(probe "$@" 2>/dev/null || true)
    [ "$actual" = "$expected" ] && return 0
    sleep 0.1
  done
  echo "expected: $expected" >&2
  echo "actual:   $actual" >&2
  return 1
}

# Clicks at a point given relative to a control's window rectangle.
e2e_click_control() {  # TITLE ID [dx dy]
  local rect; rect=($(probe rect "$1" "$2"))
  local x=$(( (rect[0] + rect[2]) / 2 )) y=$(( (rect[1] + rect[3]) / 2 ))
  [ $# -ge 4 ] && x=$((rect[0] + $3)) && y=$((rect[1] + $4))
  xdotool mousemove "$x" "$y" click 1
}

# Types a path into the file name box of the system's file dialog TITLE.
e2e_choose_file() {  # DIALOG_TITLE WINDOWS_PATH
  e2e_wait_window "$1" || fail "no '$1' dialog"
  local typed=""
  for _ in 1 2 3; do
    e2e_click_control "$1" 1148 20 10
    sleep 0.5
    xdotool key ctrl+a
    xdotool type --delay 40 "$2"
    # A busy dialog may still be taking the last keys in.
    e2e_wait_for "$2" text "$1" 1148 && { typed=$2; break; }
    typed=$(probe text "$1" 1148 2>/dev/null || true)
  done
  [ "$typed" = "$2" ] || fail "the '$1' dialog's name box holds '$typed'"
  xdotool key Return
  for _ in $(seq 50); do probe rect "$1" >/dev/null 2>&1 || return 0; sleep 0.1; done
  fail "the '$1' dialog did not close"
}

# Clicks the close box of window TITLE. Wine draws the caption itself, so its
# buttons sit at the window's top right.
e2e_click_close_box() {  # TITLE
  local rect; rect=($(probe rect "$1"))
  xdotool mousemove $((rect[2] - 13)) $((rect[1] + 12)) click 1
}

# Saves a screenshot of the area of window TITLE (with a margin) as NAME.png.
e2e_screenshot() {  # NAME TITLE
  local rect; rect=($(probe rect "$2"))
  local left=$((rect[0] > 0 ? rect[0] : 0)) top=$((rect[1] > 30 ? rect[1] - 30 : 0))
  import -window root "$screenshots/$1-full.png"
  convert "$screenshots/$1-full.png" -crop "$((rect[2] - left + 10))x$((rect[3] - top + 10))+$left+$top" +repage "$screenshots/$1.png"
  rm -f "$screenshots/$1-full.png"
}

# Waits for the program to end and checks its exit code.
e2e_wait_exit() {
  local code=0
  for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
  # A program still running would keep wait from returning until the test's timeout.
  kill -0 "$app_pid" 2>/dev/null && fail "the program did not end"
  wait "$app_pid" || code=$?
  [ "$code" -eq 0 ] || fail "exit code $code"
}
