# Helpers for tests that run the program in a desktop session: X with a window manager, a
# session bus, a home of its own and the accessibility bus. Sourced; sets DISPLAY and
# DBUS_SESSION_BUS_ADDRESS and registers the cleanup. A missing tool or a bus that does not
# start in time fails the test with the bus's log.
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_session.sh"

# With "off-screen", the accessibility bus is named only on the session bus, as in a Wayland
# session, not on the X screen, where Qt would find it at start whatever a screen reader's state.
# With "no-window-manager", X runs without one.
start_desktop_session() {
    local tool option off_screen="" window_manager=""
    for option; do
        case $option in
            off-screen) off_screen=1 ;;
            no-window-manager) window_manager=no-window-manager ;;
        esac
    done
    for tool in dbus-daemon dbus-send /usr/libexec/at-spi-bus-launcher /usr/bin/python3; do
        command -v "$tool" >/dev/null || fail "$tool is not installed"
    done
    start_x_server $window_manager
    # Nothing of the session that started the test: its session and accessibility buses, its
    # Wayland display and its settings are not this session's.
    unset AT_SPI_BUS_ADDRESS WAYLAND_DISPLAY XDG_SESSION_TYPE
    # A home of its own: the desktop settings there say no screen reader runs until one starts.
    export HOME="$work/home" && mkdir -p "$HOME"
    export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache" \
        XDG_STATE_HOME="$HOME/.local/state"
    dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$work/session-bus.address" \
        2>"$work/session-bus.log" &
    pids+=($!)
    evidence+=("$work/session-bus.log")
    wait_for 60 test -s "$work/session-bus.address" || fail "the session bus did not start in 60 s"
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/session-bus.address")
    export DBUS_SESSION_BUS_ADDRESS
    if [[ -n $off_screen ]]; then
        env -u DISPLAY /usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/bus.log" 2>&1 &
    else
        /usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/bus.log" 2>&1 &
    fi
    pids+=($!)
    evidence+=("$work/bus.log")
    # Asked before the launcher owns its name, the session bus would start one of its own from
    # the service file, with the bus's environment and so the X screen: the wait asks only
    # whether the name has an owner.
    wait_for 60 accessibility_bus_launched || fail "the accessibility bus did not start in 60 s"
}
accessibility_bus_launched() {
    dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | has_line true &&
        dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1
}
