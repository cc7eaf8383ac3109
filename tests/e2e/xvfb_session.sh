# Helpers for tests that run the real program in a real X server with a window manager.
# Sourced; sets DISPLAY and registers the cleanup.
source "$(dirname "${BASH_SOURCE[0]}")/session.sh"

# With "no-window-manager", the X server alone.
start_x_server() {
    # Xvfb takes the first display whose sockets it can bind and says which once it takes
    # clients. It does not reset when its last client leaves, so a client that connects
    # meanwhile finds it up.
    Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    pids+=($!)
    wait_for 60 test -s "$work/display" || fail "Xvfb did not start in 60 s: $(cat "$work/xvfb.log")"
    export DISPLAY=":$(head -n 1 "$work/display")"
    [[ ${1:-} == no-window-manager ]] && return
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    pids+=($!)
    wait_for 60 wmctrl -m >/dev/null 2>&1 ||
        fail "the window manager did not start on $DISPLAY: $(cat "$work/openbox.log" "$work/xvfb.log")"
}

# Starts the program under test, $program, in a UTF-8 locale on X, and waits for its window:
# sets game and window.
start_program() {
    LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb "$program" >"$work/stdout" 2>"$work/stderr" &
    game=$!
    pids+=("$game")
    program_window_shown() {
        kill -0 "$game" 2>/dev/null || fail "the program ended before its window showed"
        [[ -n "$(find_window Form2)" ]]
    }
    wait_for 60 program_window_shown || fail "no window titled Form2 appeared in 60 s"
    window=$(find_window Form2)
}

# The id of the first visible window with exactly this title.
find_window() {
    xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1
}

shot() { import -window "$window" "$work/$1.png"; }
# Pixels that differ between two screenshots inside a rectangle WxH+X+Y of the client area.
changed() {
    convert "$work/$1.png" -crop "$3" +repage "$work/a.png"
    convert "$work/$2.png" -crop "$3" +repage "$work/b.png"
    compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1 || true
}
# A rectangle WxH+X+Y of cell ($1, $2) in the client area.
cell_rect() { echo "${cell_size}x${cell_size}+$((client_left + $1 * pitch))+$((client_top + $2 * pitch))"; }
# True once the window, shot anew as $2, differs from shot $1 inside rectangle $3.
shows_change() {
    shot "$2"
    (($(changed "$1" "$2" "$3") > 10))
}
