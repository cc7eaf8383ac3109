# Calls every method of every interface that one of the game's objects exports on the
# accessibility bus, as any process of the session can, with a table of hostile arguments, and
# fails on a call that gets no answer in time. An error is an answer.
# Usage: atspi_sweep.py find ROLE NAME          prints the object's path (first match, depth first)
#        atspi_sweep.py child PATH INDEX        prints the path of a child
#        atspi_sweep.py texts                   prints the name of every cell, label and status bar
#        atspi_sweep.py sweep PATH              sweeps one object; prints the number of calls and
#                                               the slowest call
#        atspi_sweep.py call PATH IFACE METHOD SIGNATURE JSON_ARGS   one call, its answer printed
import json
import sys
import time
import xml.etree.ElementTree as ElementTree

from gi.repository import Gio, GLib

DEADLINE_MS = 5000
INT_MIN, INT_MAX, UINT_MAX = -2**31, 2**31 - 1, 2**32 - 1
ACCESSIBLE = "org.a11y.atspi.Accessible"


def bus():
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                                GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, DEADLINE_MS, None).unpack()[0]
    flags = Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION
    return Gio.DBusConnection.new_for_address_sync(address, flags, None, None)


CONNECTION = bus()


def call(name, path, interface, method, args=None, reply=None, timeout=DEADLINE_MS):
    return CONNECTION.call_sync(name, path, interface, method, args, GLib.VariantType(reply) if reply else None,
                                Gio.DBusCallFlags.NO_AUTO_START, timeout, None).unpack()


def prop(name, path, interface, member):
    return call(name, path, "org.freedesktop.DBus.Properties", "Get", GLib.Variant("(ss)", (interface, member)))[0]


def game():
    for name, path in call("org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root", ACCESSIBLE, "GetChildren",
                           reply="(a(so))")[0]:
        try:
            if prop(name, path, ACCESSIBLE, "Name") == "mrizkovka":
                return name, path
        except GLib.Error:
            pass  # an application that went away, or does not answer
    sys.exit("the game is not on the accessibility bus")


NAME, ROOT = game()


def children(path):
    return [p for _, p in call(NAME, path, ACCESSIBLE, "GetChildren", reply="(a(so))")[0]]


def role_name(path):
    return call(NAME, path, ACCESSIBLE, "GetRoleName", reply="(s)")[0]


def find(role, name, path=ROOT):
    if role_name(path) == role and prop(NAME, path, ACCESSIBLE, "Name") == name:
        return path
    if role_name(path) == "table":
        return None  # its cells are found by index
    for child in children(path):
        found = find(role, name, child)
        if found:
            return found
    return None


def child(path, index):
    return call(NAME, path, ACCESSIBLE, "GetChildAtIndex", GLib.Variant("(i)", (index,)), "((so))")[0][1]


def texts():
    def walk(path):
        role = role_name(path)
        if role == "table":
            for index in range(prop(NAME, path, ACCESSIBLE, "ChildCount")):
                print("cell %d|%s" % (index, prop(NAME, child(path, index), ACCESSIBLE, "Name")))
            return
        if role in ("label", "status bar"):
            print("%s|%s" % (role, prop(NAME, path, ACCESSIBLE, "Name")))
        for c in children(path):
            walk(c)
    walk(ROOT)


# Hostile values by D-Bus type; LENGTH stands for the object's text length, if it has a text.
LENGTH = object()
INTS = [0, 1, -1, -2, LENGTH, "LENGTH+1", 14, 15, 224, 225, INT_MIN, INT_MIN + 1, INT_MAX]
UINTS = [0, 1, 2, 3, 4, 5, 6, 7, 99, UINT_MAX]
STRINGS = ["", "ab", "X", "příliš žluťoučký kůň", "\U0001F600", "x" * 100000]
VALUES = {"i": INTS, "u": UINTS, "s": STRINGS, "b": [False, True], "d": [0.0, -1.0, 1e308, float("nan")],
          "n": [0, -1, 2**15 - 1], "q": [0, 2**16 - 1], "x": [0, -1, 2**63 - 1], "t": [0, 2**64 - 1],
          "v": [GLib.Variant("i", INT_MIN), GLib.Variant("s", "")], "o": ["/", "/org/a11y/atspi/null"]}


def concrete(value, length):
    if value is LENGTH:
        return length
    if value == "LENGTH+1":
        return length + 1
    return value


def argument_sets(types, length):
    """Every value of each argument with the others at their first value, then all arguments
    at one hostile value together."""
    tables = [VALUES[t] for t in types]
    sets = [[concrete(table[0], length) for table in tables]]
    for position, table in enumerate(tables):
        for value in table[1:]:
            args = [concrete(t[0], length) for t in tables]
            args[position] = concrete(value, length)
            sets.append(args)
    for index in range(max((len(t) for t in tables), default=0)):
        sets.append([concrete(t[index % len(t)], length) for t in tables])
    return sets


def methods(path):
    xml = call(NAME, path, "org.freedesktop.DBus.Introspectable", "Introspect", reply="(s)")[0]
    for interface in ElementTree.fromstring(xml).iter("interface"):
        for method in interface.iter("method"):
            types = [a.get("type") for a in method.iter("arg") if a.get("direction", "in") == "in"]
            yield interface.get("name"), method.get("name"), types
        for member in interface.iter("property"):
            yield interface.get("name"), "property:" + member.get("name"), []


# Calls that are the user's own actions, not hostile input: an action that the object offers,
# such as a button's press, does what the user would do with it.
def users_own_action(interface, method, args, actions):
    return interface == "org.a11y.atspi.Action" and method == "DoAction" and 0 <= args[0] < actions


def sweep(path):
    length = 0
    try:
        length = prop(NAME, path, "org.a11y.atspi.Text", "CharacterCount")
    except GLib.Error:
        pass
    actions = 0
    try:
        actions = prop(NAME, path, "org.a11y.atspi.Action", "NActions")
    except GLib.Error:
        pass
    count, slowest, slowest_call = 0, 0.0, ""

    def timed(interface, method, signature, args):
        nonlocal count, slowest, slowest_call
        start = time.monotonic()
        try:
            call(NAME, path, interface, method, GLib.Variant("(%s)" % signature, tuple(args)) if signature else None)
        except GLib.Error as error:
            if error.matches(Gio.io_error_quark(), Gio.IOErrorEnum.TIMED_OUT) or "NoReply" in error.message \
                    or "ServiceUnknown" in error.message or "Disconnected" in error.message:
                sys.exit("no answer to %s.%s%r on %s: %s" % (interface, method, tuple(repr(a)[:40] for a in args),
                                                               path, error.message))
        elapsed = time.monotonic() - start
        count += 1
        if elapsed > slowest:
            shown = ", ".join(repr(a) if len(repr(a)) < 24 else repr(a)[:20] + "…" for a in args)
            slowest, slowest_call = elapsed, "%s.%s(%s)" % (interface.split(".")[-1], method, shown)

    for interface, method, types in methods(path):
        if method.startswith("property:"):
            timed("org.freedesktop.DBus.Properties", "Get", "ss", [interface, method[len("property:"):]])
            continue
        if any(t not in VALUES for t in types):
            print("not swept: %s.%s(%s)" % (interface, method, "".join(types)))
            continue
        for args in argument_sets(types, length):
            if not users_own_action(interface, method, args, actions):
                timed(interface, method, "".join(types), args)
        # Arguments of the wrong number and types, which a reader by position would misread.
        if types:
            timed(interface, method, "", [])
        timed(interface, method, "".join(types) + "i", [concrete(VALUES[t][0], length) for t in types] + [INT_MAX])
    for interface, member in [("org.freedesktop.DBus.Properties", "Get"), ("org.freedesktop.DBus.Properties", "GetAll")]:
        timed(interface, member, "", [])
        timed(interface, member, "ss" if member == "Get" else "s",
              ["org.a11y.atspi.Nothing", "Nothing"] if member == "Get" else ["org.a11y.atspi.Nothing"])
    timed("org.a11y.atspi.Nothing", "Nothing", "i", [INT_MIN])
    print("%d calls, the slowest %.1f ms: %s" % (count, slowest * 1000, slowest_call))


def main():
    command = sys.argv[1]
    if command == "find":
        print(find(sys.argv[2], sys.argv[3]) or sys.exit("no %s named %s" % (sys.argv[2], sys.argv[3])))
    elif command == "child":
        print(child(sys.argv[2], int(sys.argv[3])))
    elif command == "texts":
        texts()
    elif command == "sweep":
        sweep(sys.argv[2])
    elif command == "call":
        _, _, path, interface, method, signature, args = sys.argv
        print(call(NAME, path, interface, method, GLib.Variant("(%s)" % signature, tuple(json.loads(args)))
                   if signature else None))


main()
