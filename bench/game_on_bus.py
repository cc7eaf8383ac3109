# The benchmarks' AT-SPI client: its connection to the session's accessibility bus, one call,
# the game found in the registry's list of applications, and the CPU a process has used.
import os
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


def answered(name, path, interface, method, args=None):
    """Makes a call; whether the program answered it, with its reply or an error of its own."""
    try:
        call(name, path, interface, method, args)
        return True
    except GLib.Error as error:
        if not Gio.DBusError.is_remote_error(error):
            raise  # no answer: a timeout or a closed connection
        return Gio.DBusError.get_remote_error(error) != "org.freedesktop.DBus.Error.NoReply"


def game():
    """The game's bus name and the path of its application object."""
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


def pid_of(name):
    return call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                "GetConnectionUnixProcessID", GLib.Variant("(s)", (name,)))[0]


def cpu_ns(pid):
    """The run time of the process's threads, summed, in nanoseconds."""
    total = 0
    for task in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/schedstat" % (pid, task)) as stat:
                total += int(stat.read().split()[0])
        except FileNotFoundError:
            pass  # a thread that ended meanwhile
    return total
