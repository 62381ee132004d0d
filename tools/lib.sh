# The one home of what the scripts share about Wine and displays: which
# prefix, the environment Wine runs in, preparing a prefix, and a private
# display. Source it; it changes nothing until one of its functions is called.

zentab_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# The tests, the benchmarks and tools/wine-run share this prefix; the tests
# store settings there as they go.
zentab_test_prefix=$zentab_root/build/wineprefix
# tools/run has a prefix of its own that no test writes into, so the program
# starts there as a new user's would, or as its user left it in an earlier run.
zentab_run_prefix=$zentab_root/build/wineprefix-run

# Exports the environment Wine runs in, in prefix $1 (the tests' prefix when
# empty). A caller's WINEDEBUG and WINEDLLOVERRIDES win, for debugging.
zentab_wine_env() {
    export WINEPREFIX=${1:-$zentab_test_prefix}
    export WINEDEBUG=${WINEDEBUG:--all}
    # Without these, Wine offers to install .NET and a browser engine into a
    # new prefix; nothing here needs either.
    export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
}

# Whether $WINEPREFIX has been made and given the project's settings since
# they last changed.
zentab_prefix_ready() {
    local stamp=$WINEPREFIX/.zentab-settings
    [ -f "$stamp" ] && [ ! "$zentab_root/tools/wine-settings.reg.txt" -nt "$stamp" ] &&
        { [ -f "$WINEPREFIX/drive_c/windows/Fonts/marlett.ttf" ] ||
            [ ! -f /usr/share/wine/fonts/marlett.ttf ]; }
}

# Makes $WINEPREFIX if it is missing and gives it the font replacements.
# Safe to call from programs running side by side: one prepares, the others
# wait for it.
zentab_prepare_prefix() {
    zentab_prefix_ready && return 0
    mkdir -p "$WINEPREFIX"
    (
        flock 9
        zentab_prefix_ready && exit 0
        if [ ! -f "$WINEPREFIX/system.reg" ]; then
            echo "setup: creating the Wine prefix in ${WINEPREFIX#"$zentab_root"/}" >&2
            wineboot -i >/dev/null 2>&1 || true
        fi
        # regedit wants UTF-16LE with a byte-order mark, or it mangles the Chinese names.
        local reg=$WINEPREFIX/settings.reg
        { printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE "$zentab_root/tools/wine-settings.reg.txt"; } >"$reg"
        wine regedit /S "$reg" >/dev/null 2>&1
        # Wine draws the caption buttons with Marlett; a prefix made before the
        # font was there lacks it, so the buttons would show letters.
        local fonts=$WINEPREFIX/drive_c/windows/Fonts
        if [ ! -f "$fonts/marlett.ttf" ] && [ -f /usr/share/wine/fonts/marlett.ttf ]; then
            mkdir -p "$fonts"
            cp /usr/share/wine/fonts/marlett.ttf "$fonts/"
        fi
        # Wine's desktop process lives as long as its server, on the display
        # it started on (none here): programs must start with a server of their own.
        timeout 60 wineserver -w
        touch "$WINEPREFIX/.zentab-settings"
    ) 9>"$WINEPREFIX/.zentab-lock"
}

# Makes $2 a copy of the prepared prefix $1, in a moment and with little
# room: hard links to its files, but registry files of its own, which Wine
# writes as the programs run.
zentab_copy_prefix() {
    rm -rf "$2"
    # Tests that run beside this one make and remove folders in the users'
    # Temp while the copy is made, so those are left out: the copy gets empty
    # ones of its own.
    (
        shopt -s dotglob nullglob
        mkdir -p "$2/drive_c/users"
        for entry in "$1"/*; do
            [ "${entry##*/}" = drive_c ] || cp -al "$entry" "$2/"
        done
        for entry in "$1"/drive_c/*; do
            [ "${entry##*/}" = users ] || cp -al "$entry" "$2/drive_c/"
        done
        for user in "$1"/drive_c/users/*; do
            mkdir -p "$2/drive_c/users/${user##*/}/Temp"
            for entry in "$user"/*; do
                [ "${entry##*/}" = Temp ] || cp -al "$entry" "$2/drive_c/users/${user##*/}/"
            done
        done
    ) || return 1
    local reg
    for reg in system.reg user.reg userdef.reg; do
        rm -f "$2/$reg"
        cp -p "$1/$reg" "$2/$reg"
    done
}

# Starts a virtual X display and exports DISPLAY; its process id is in
# zentab_display_pid, for the caller to stop. Xvfb picks the number itself,
# among those no other server holds, so scripts running side by side never
# share a display, the mouse or the focus. The screen is 1024x768 unless the
# first argument gives another size (WIDTHxHEIGHT).
zentab_start_display() {
    local number_file number="" size=${1:-1024x768}
    number_file=$(mktemp)
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
    zentab_display_pid=$!
    # The number is written once the server takes connections.
    for _ in $(seq 200); do
        number=$(tr -d '\n' <"$number_file")
        [ -n "$number" ] && break
        kill -0 "$zentab_display_pid" 2>/dev/null || break
        sleep 0.05
    done
    rm -f "$number_file"
    if [ -z "$number" ]; then
        kill "$zentab_display_pid" 2>/dev/null
        zentab_display_pid=""
        return 1
    fi
    export DISPLAY=:$number
}
