# One AT-SPI client that keeps the game busy on the accessibility bus, one call after the other,
# until it is sent SIGTERM; it then prints answered=N, the calls the game answered. It prints
# "ready" once it has found the game's board.
#   known    GetChildAtIndex on the board and GetRole on the cell it gave, cell after cell
#   unknown  member names that no object has, on the window, the board and the cells
#   walk     the board read as a screen reader walks it: each cell, its name and its state
# Usage: bus_clients.py known|unknown|walk
import itertools
import signal
import sys

from gi.repository import GLib

from game_on_bus import ACCESSIBLE, answered, call, game

TABLE = 55  # AT-SPI's role of a table
PROPERTIES = "org.freedesktop.DBus.Properties"

stopping = False


def stop(*_):
    global stopping
    stopping = True


signal.signal(signal.SIGTERM, stop)
mode = sys.argv[1]
name, root = game()
window = call(name, root, ACCESSIBLE, "GetChildAtIndex", GLib.Variant("(i)", (0,)))[0][1]
table = next(path for _, path in call(name, window, ACCESSIBLE, "GetChildren")[0]
             if call(name, path, ACCESSIBLE, "GetRole")[0] == TABLE)
cells = [call(name, table, ACCESSIBLE, "GetChildAtIndex", GLib.Variant("(i)", (index,)))[0][1]
         for index in range(225)]
print("ready", flush=True)


def known(index):
    yield table, ACCESSIBLE, "GetChildAtIndex", GLib.Variant("(i)", (index,))
    yield cells[index], ACCESSIBLE, "GetRole", None


def unknown(index):
    for path in (window, table, cells[index]):
        yield path, ACCESSIBLE, "NoSuchMember%d" % (index % 17), None


def walk(index):
    yield table, ACCESSIBLE, "GetChildAtIndex", GLib.Variant("(i)", (index,))
    yield cells[index], PROPERTIES, "Get", GLib.Variant("(ss)", (ACCESSIBLE, "Name"))
    yield cells[index], ACCESSIBLE, "GetState", None


calls = {"known": known, "unknown": unknown, "walk": walk}[mode]
count = 0
for index in itertools.cycle(range(225)):
    for path, interface, method, args in calls(index):
        count += answered(name, path, interface, method, args)
    if stopping:
        break
print("answered=%d" % count, flush=True)
