# The AT-SPI registry of the test's own accessibility bus, and whether the game is among the
# desktop's applications with its board.
# Usage: registry_restart.py owner                 prints the registry's unique name and its PID,
#                                                  as the bus knows them
#        registry_restart.py gone OLD              waits for the registry OLD to leave its name
#        registry_restart.py relisted OLD SECONDS  the same, then has the bus start a new registry
#                                                  and waits up to SECONDS for the game and its
#                                                  board to be listed once on its desktop
#        registry_restart.py answers NAME          fails unless the application NAME answers a
#                                                  call on its root within a second
import sys
import time

from gi.repository import Gio, GLib

import accessibility_bus

REGISTRY = "org.a11y.atspi.Registry"
ROOT = "/org/a11y/atspi/accessible/root"
ACCESSIBLE = "org.a11y.atspi.Accessible"
BOARD, CELLS = "Hrací plocha", 225
DEADLINE_MS = 2000


CONNECTION = accessibility_bus.connect()


def call(name, path, interface, method, args=None, reply=None, flags=Gio.DBusCallFlags.NO_AUTO_START):
    return CONNECTION.call_sync(name, path, interface, method, args, GLib.VariantType(reply) if reply else None,
                                flags, DEADLINE_MS, None).unpack()


def daemon(method, args, reply):
    return call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", method, args, reply)[0]


def owner():
    """The registry's unique name, or None while no process owns the name."""
    if not daemon("NameHasOwner", GLib.Variant("(s)", (REGISTRY,)), "(b)"):
        return None
    try:
        return daemon("GetNameOwner", GLib.Variant("(s)", (REGISTRY,)), "(s)")
    except GLib.Error:
        return None  # it went between the two calls


def prop(name, path, member):
    return call(name, path, "org.freedesktop.DBus.Properties", "Get", GLib.Variant("(ss)", (ACCESSIBLE, member)))[0]


def children(name, path):
    return call(name, path, ACCESSIBLE, "GetChildren", reply="(a(so))")[0]


def board_cells(name, path, depth=0):
    """The number of cells of the board below path, or None when there is no board."""
    if call(name, path, ACCESSIBLE, "GetRoleName", reply="(s)")[0] == "table":
        return prop(name, path, "ChildCount") if prop(name, path, "Name") == BOARD else None
    for child_name, child_path in children(name, path) if depth < 8 else []:
        cells = board_cells(child_name, child_path, depth + 1)
        if cells is not None:
            return cells
    return None


def listed():
    """Whether the registry's desktop lists the game once, with its board, and what it lists:
    each application's name, and the game's board."""
    seen, games = [], []
    for name, path in children(REGISTRY, ROOT):
        try:
            application = prop(name, path, "Name")
        except GLib.Error as error:
            seen.append("%s (no answer: %s)" % (name, error.message))
            continue
        if application == "mrizkovka":
            games.append(board_cells(name, path))
            seen.append("mrizkovka with %s" % ("no board" if games[-1] is None else "a board of %d cells" % games[-1]))
        else:
            seen.append(application)
    return games == [CELLS], seen


def gone(old):
    deadline = time.monotonic() + 10
    while owner() == old:
        if time.monotonic() > deadline:
            sys.exit("the registry %s still owns %s ten seconds after it was stopped" % (old, REGISTRY))
        time.sleep(0.02)


def relisted(old, seconds):
    gone(old)
    # The bus starts the registry for the first call to its name; this call is that one, unless
    # a client of the bus made it already. The bus answers once the new registry owns the name.
    daemon("StartServiceByName", GLib.Variant("(su)", (REGISTRY, 0)), "(u)")
    started = time.monotonic()
    new = owner()
    if new is None or new == old:
        sys.exit("no new registry owns %s (owner: %s)" % (REGISTRY, new))
    seen = []
    while time.monotonic() < started + seconds:
        try:
            found, seen = listed()
        except GLib.Error as error:
            found, seen = False, ["the desktop did not answer: %s" % error.message]
        if found:
            print("listed again on the new registry %s after %d ms" % (new, (time.monotonic() - started) * 1000))
            return
        time.sleep(0.02)
    sys.exit("the new registry %s does not list the game once with its board of %d cells %.1f s after it owned %s; "
             "its desktop lists: %s" % (new, CELLS, seconds, REGISTRY, "; ".join(seen) or "nothing"))


def main():
    if sys.argv[1] == "owner":
        name = owner() or sys.exit("no process owns %s" % REGISTRY)
        print(name, daemon("GetConnectionUnixProcessID", GLib.Variant("(s)", (name,)), "(u)"))
    elif sys.argv[1] == "gone":
        gone(sys.argv[2])
    elif sys.argv[1] == "relisted":
        relisted(sys.argv[2], float(sys.argv[3]))
    elif sys.argv[1] == "answers":
        role = CONNECTION.call_sync(sys.argv[2], ROOT, ACCESSIBLE, "GetRoleName", None, GLib.VariantType("(s)"),
                                    Gio.DBusCallFlags.NO_AUTO_START, 1000, None).unpack()[0]
        print("%s answers: its root is an %s" % (sys.argv[2], role))


main()
