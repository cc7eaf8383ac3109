# Calls every method of every interface that one of the game's objects exports on the
# accessibility bus, as any process of the session can, with a table of hostile arguments, and
# fails on a call that gets no answer in time. An error that the program sends is an answer; a
# timeout, the bus's word that the program is gone or silent, and a call that GLib refuses to
# send (a name or path that D-Bus does not allow) are not.
# Usage: atspi_sweep.py find ROLE NAME          prints the object's path (first match, depth first)
#        atspi_sweep.py child PATH INDEX        prints the path of a child
#        atspi_sweep.py texts                   prints the name of every cell, label and status bar
#        atspi_sweep.py sweep PATH              sweeps one object; prints the number of calls and
#                                               the slowest call
#        atspi_sweep.py call PATH IFACE METHOD SIGNATURE JSON_ARGS   one call, its answer printed
#        atspi_sweep.py answer PATH IFACE METHOD SIGNATURE JSON_ARGS one call: "reply ..." or
#                                               "error NAME" printed; fails only without an answer
#        atspi_sweep.py fuzz SEED COUNT PATH...  COUNT calls made by a generator seeded with SEED
#                                               on the paths and on paths never issued
import json
import random
import sys
import time
import xml.etree.ElementTree as ElementTree

from gi.repository import Gio, GLib

import accessibility_bus

DEADLINE_MS = 5000
INT_MIN, INT_MAX, UINT_MAX = -2**31, 2**31 - 1, 2**32 - 1
ACCESSIBLE = "org.a11y.atspi.Accessible"


CONNECTION = accessibility_bus.connect()


class Unsent(Exception):
    """A call that GLib refuses to send: it returns nothing, says so only on stderr, and the
    program never sees the call."""


def send(name, path, interface, method, args=None, reply=None, timeout=DEADLINE_MS):
    if not (Gio.dbus_is_name(name) and GLib.Variant.is_object_path(path) and Gio.dbus_is_interface_name(interface)
            and Gio.dbus_is_member_name(method)):
        raise Unsent("GLib does not send %s.%s on %s" % (interface, method, path))
    result = CONNECTION.call_sync(name, path, interface, method, args, GLib.VariantType(reply) if reply else None,
                                  Gio.DBusCallFlags.NO_AUTO_START, timeout, None)
    if result is None:
        raise Unsent("GLib did not send %s.%s on %s" % (interface, method, path))
    return result


def call(name, path, interface, method, args=None, reply=None, timeout=DEADLINE_MS):
    return send(name, path, interface, method, args, reply, timeout).unpack()


# The bus's errors for a peer that is gone or does not answer: the call had no answer.
BUS_SILENCE = {"org.freedesktop.DBus.Error." + name for name in (
    "NoReply", "ServiceUnknown", "NameHasNoOwner", "Disconnected", "Timeout", "TimedOut")}


def unanswered(error):
    """Whether an error is not the program's answer: one made by GLib itself (a timeout, a
    closed connection, a message it cannot write) or by the bus for a missing peer."""
    return not Gio.DBusError.is_remote_error(error) or Gio.DBusError.get_remote_error(error) in BUS_SILENCE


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
        shown_args = tuple(repr(a)[:40] for a in args)
        try:
            call(NAME, path, interface, method, GLib.Variant("(%s)" % signature, tuple(args)) if signature else None)
        except Unsent as unsent:
            sys.exit("%s%r: %s" % (method, shown_args, unsent))
        except GLib.Error as error:
            if unanswered(error):
                sys.exit("no answer to %s.%s%r on %s: %s" % (interface, method, shown_args, path, error.message))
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


def answer(path, interface, method, signature, args):
    """The program's answer to one call; raises Unsent for a call GLib does not send."""
    try:
        result = send(NAME, path, interface, method, GLib.Variant("(%s)" % signature, tuple(args)) if signature else None)
        return "reply %r" % (result.unpack(),)
    except GLib.Error as error:
        if unanswered(error):
            sys.exit("no answer to %s.%s on %s: %s" % (interface, method, path, error.message))
        return "error " + Gio.DBusError.get_remote_error(error)


# The generator's vocabulary: every AT-SPI interface, the standard ones, and their near misses.
INTERFACES = ["org.a11y.atspi." + name for name in (
    "Accessible", "Action", "Application", "Collection", "Component", "Document", "EditableText", "Hyperlink",
    "Hypertext", "Image", "Selection", "Table", "TableCell", "Text", "Value")] + [
    "org.freedesktop.DBus.Properties", "org.freedesktop.DBus.Introspectable", "org.freedesktop.DBus.Peer"]
# Properties' names that are methods of their interface, which Qt's adaptor would call.
METHOD_PROPERTIES = ["RangeExtents", "OffsetAtPoint", "AccessibleAtPoint", "Extents", "Id", "Text", "Interfaces",
                     "CharacterAtOffset", "BoundedRanges", "", "Name", "Locale", "AccessibleAt", "Bogus"]
TYPES = "ybnqiuxtdsogv"


def near_miss(rng, name):
    """A name one edit away: a letter dropped, doubled or changed in case, or a part added."""
    if not name:
        return "x"
    at = rng.randrange(len(name))
    edits = [name[:at] + name[at + 1:], name[:at] + name[at] * 2 + name[at:], name.swapcase(),
             name + rng.choice(["s", "2", ".Bogus", "_"]), name.rsplit(".", 1)[0]]
    edited = rng.choice(edits)
    # A D-Bus member or interface name of letters, digits, underscores and dots.
    cleaned = "".join(c for c in edited if c.isalnum() or c in "._").strip(".").replace("..", ".")
    return cleaned or "x"


def random_value(rng, kind):
    if kind == "v":
        inner = rng.choice("isbdu")
        return GLib.Variant(inner, random_value(rng, inner))
    if kind in VALUES and rng.random() < 0.8:
        return concrete(rng.choice(VALUES[kind]), 0 if kind != "i" else rng.randrange(-3, 300))
    return {"y": lambda: rng.randrange(256), "b": lambda: rng.random() < 0.5, "n": lambda: rng.randrange(-2**15, 2**15),
            "q": lambda: rng.randrange(2**16), "i": lambda: rng.randrange(INT_MIN, INT_MAX),
            "u": lambda: rng.randrange(UINT_MAX), "x": lambda: rng.randrange(-2**63, 2**63),
            "t": lambda: rng.randrange(2**64), "d": lambda: rng.uniform(-1e9, 1e9),
            "s": lambda: "".join(rng.choice("aáX O\U0001F600") for _ in range(rng.randrange(8))),
            "o": lambda: rng.choice(["/", "/org/a11y/atspi/accessible/root", "/x/%d" % rng.randrange(99)]),
            "g": lambda: rng.choice(["", "i", "a{sv}", "(so)"])}[kind]()


def random_arguments(rng):
    types = "".join(rng.choice(TYPES) for _ in range(rng.choice([0, 0, 1, 1, 2, 3, 4])))
    return types, [random_value(rng, t) for t in types]


def fuzz(seed, count, paths):
    """Calls made from the seed: known, near-miss and random names, every Properties member and
    property names that are methods, with right, wrong and missing arguments, on the paths given
    and on paths never issued. Each must be answered in time."""
    rng = random.Random(seed)
    never_issued = ["/org/a11y/atspi/accessible/%d" % n for n in (0, 1, 7, 2**31 - 1, 2**32 - 1, 99999)] + [
        "/org/a11y/atspi/accessible", "/org/a11y/atspi/accessible/root/0", "/org/a11y/atspi/null", "/",
        "/org/a11y/atspi/accessible/-1", "/org/a11y/atspi/accessible/root2"]
    known = {path: list(methods(path)) for path in paths}
    answered, unsent = {}, 0
    for number in range(count):
        path = rng.choice(paths) if rng.random() < 0.85 else rng.choice(never_issued)
        listed = known.get(path) or [("org.a11y.atspi.Accessible", "GetRole", [])]
        interface, method, types = rng.choice(listed)
        kind = rng.random()
        if method.startswith("property:") or kind < 0.25:
            # Properties: any member, any interface, a property or a method's name.
            member = rng.choice(["Get", "Set", "GetAll", "Get", "Get", "Bogus", near_miss(rng, "Get")])
            target = rng.choice([interface, rng.choice(INTERFACES), near_miss(rng, interface)])
            name = method[len("property:"):] if method.startswith("property:") and rng.random() < 0.5 else \
                rng.choice(METHOD_PROPERTIES + [near_miss(rng, method.split(":")[-1])])
            shapes = {"Get": ("ss", [target, name]), "GetAll": ("s", [target]),
                      "Set": ("ssv", [target, name, random_value(rng, "v")])}
            signature, args = shapes.get(member, ("", []))
            if rng.random() < 0.3:
                signature, args = random_arguments(rng)
            interface, method = "org.freedesktop.DBus.Properties", member
        else:
            if kind < 0.45:
                interface = rng.choice([near_miss(rng, interface), rng.choice(INTERFACES)])
            if kind < 0.6 or rng.random() < 0.2:
                method = rng.choice([near_miss(rng, method), "Bogus", "GetInterfaces", "GetLocale", "ScrollTo"])
            if all(t in VALUES for t in types) and rng.random() < 0.5:
                signature, args = "".join(types), [random_value(rng, t) for t in types]
            else:
                signature, args = random_arguments(rng)
        # The user's own actions: a button's press is what the user would do with it.
        if interface == "org.a11y.atspi.Action" and method == "DoAction":
            continue
        message = "seed %d, call #%d: %s %s.%s(%s) %r" % (seed, number, path, interface, method, signature,
                                                          tuple(repr(a)[:40] for a in args))
        try:
            result = answer(path, interface, method, signature, args)
        except Unsent:
            unsent += 1  # a name D-Bus does not allow: not a call, the program never sees it
            continue
        except SystemExit as stop:
            sys.exit("%s: %s" % (message, stop))
        except (TypeError, OverflowError, ValueError) as error:
            sys.exit("%s: the generator made a call it cannot send: %s" % (message, error))
        outcome = result.split(" ", 2)[0] + (" " + result.split(" ", 2)[1] if result.startswith("error") else "")
        answered[outcome] = answered.get(outcome, 0) + 1
    print("seed %d: %d calls answered: %s; %d not sent, GLib refusing their names" % (
        seed, sum(answered.values()), ", ".join("%s %d" % item for item in sorted(answered.items())), unsent))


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
    elif command == "answer":
        _, _, path, interface, method, signature, args = sys.argv
        # A variant's value from JSON: a number is an int32, anything else a string.
        values = [GLib.Variant("i" if isinstance(value, int) else "s", value) if kind == "v" else value
                  for kind, value in zip(signature, json.loads(args))]
        try:
            print(answer(path, interface, method, signature, values))
        except Unsent as unsent:
            sys.exit(str(unsent))
    elif command == "fuzz":
        fuzz(int(sys.argv[2]), int(sys.argv[3]), sys.argv[4:])
    elif command == "call":
        _, _, path, interface, method, signature, args = sys.argv
        print(call(NAME, path, interface, method, GLib.Variant("(%s)" % signature, tuple(json.loads(args)))
                   if signature else None))


main()
