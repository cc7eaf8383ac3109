# The program's CPU per call answered on the accessibility bus: COUNT calls of GetRole on the
# game's window, then COUNT calls of a method that no object has, each made one after the
# other. The CPU is the sum over the program's threads of the time they ran (schedstat, in
# nanoseconds), read before and after each series, so that the client's own time is not in it.
# With a callgrind output file prefix after COUNT, for a program that runs under callgrind, it
# counts the program's instructions per call instead: Ir of a dump made after the series, less
# that of one made before.
# Usage: guard_calls.py COUNT [CALLGRIND_OUT]
import glob
import os
import subprocess
import sys

from gi.repository import Gio, GLib

ACCESSIBLE = "org.a11y.atspi.Accessible"
TIMEOUT_MS = 5000


def connect():
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                                GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, TIMEOUT_MS, None).unpack()[0]
    flags = Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION
    return Gio.DBusConnection.new_for_address_sync(address, flags, None, None)


BUS = connect()


def call(name, path, interface, method, args=None, reply=None):
    return BUS.call_sync(name, path, interface, method, args, GLib.VariantType(reply) if reply else None,
                         Gio.DBusCallFlags.NO_AUTO_START, TIMEOUT_MS, None).unpack()


def game():
    children = call("org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root", ACCESSIBLE, "GetChildren",
                    reply="(a(so))")[0]
    for name, path in children:
        try:
            if call(name, path, "org.freedesktop.DBus.Properties", "Get",
                    GLib.Variant("(ss)", (ACCESSIBLE, "Name")))[0] == "mrizkovka":
                return name, path
        except GLib.Error:
            pass  # an application that went away, or does not answer
    sys.exit("the game is not on the accessibility bus")


def cpu_ns(pid):
    total = 0
    for task in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/schedstat" % (pid, task)) as stat:
                total += int(stat.read().split()[0])
        except FileNotFoundError:
            pass  # a thread that ended meanwhile
    return total


def instructions(pid):
    subprocess.run(["callgrind_control", "--dump", str(pid)], check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    dumps = sorted(glob.glob(CALLGRIND_OUT + ".*"), key=os.path.getmtime)
    with open(dumps[-1]) as dump:
        return sum(int(line.split()[1]) for line in dump if line.startswith("summary:"))


CALLGRIND_OUT = sys.argv[2] if len(sys.argv) > 2 else None
measure = instructions if CALLGRIND_OUT else cpu_ns


def series(count, name, path, method):
    def once():
        try:
            call(name, path, ACCESSIBLE, method)
        except GLib.Error as error:
            if not Gio.DBusError.is_remote_error(error):
                raise  # no answer: a timeout or a closed connection
    for _ in range(100):  # the first calls of a kind read what the adaptor serves
        once()
    pid = call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
               "GetConnectionUnixProcessID", GLib.Variant("(s)", (name,)))[0]
    before = measure(pid)
    for _ in range(count):
        once()
    if CALLGRIND_OUT:  # each dump counts from the one before
        return measure(pid) / count
    return (measure(pid) - before) / count / 1000


count = int(sys.argv[1])
name, root = game()
window = call(name, root, ACCESSIBLE, "GetChildAtIndex", GLib.Variant("(i)", (0,)))[0][1]
unit = "instructions" if CALLGRIND_OUT else "µs of CPU"
print("%-40s %12s" % ("the program's cost per call (%d calls)" % count, unit))
for label, method in (("GetRole", "GetRole"), ("a method that no object has", "NoSuchMethod")):
    print("%-40s %12.1f" % (label, series(count, name, window, method)))
