# A process of the session that owns the accessibility bus launcher's name on the session bus,
# gives the address of a real accessibility bus, and answers the question whether an assistive
# technology is on badly, as any process of the session that took the name first could. It
# prints "owning NAME" once it owns the name, then each question as "status asked", and runs
# until it is stopped.
# Usage: fake_bus_launcher.py ADDRESS error|silent|wrong|strings
#   error: a D-Bus error; silent: no answer; wrong: a string in place of the properties;
#   strings: the properties with strings in place of booleans.
import sys

from gi.repository import Gio, GLib

import fake_service

LAUNCHER = "org.a11y.Bus"
INTERFACES = Gio.DBusNodeInfo.new_for_xml("""<node>
<interface name="org.a11y.Bus">
  <method name="GetAddress"><arg direction="out" type="s"/></method>
</interface>
<interface name="org.freedesktop.DBus.Properties">
  <method name="GetAll"><arg direction="in" type="s"/><arg direction="out" type="a{sv}"/></method>
</interface></node>""").interfaces

address, mode = sys.argv[1], sys.argv[2]
connection = Gio.bus_get_sync(Gio.BusType.SESSION, None)
unanswered = []  # calls kept, so that they are never answered


def called(connection, sender, path, interface, method, parameters, invocation):
    if method == "GetAddress":
        invocation.return_value(GLib.Variant("(s)", (address,)))
        return
    print("status asked", flush=True)
    if mode == "error":
        invocation.return_dbus_error("org.freedesktop.DBus.Error.Failed", "no status")
    elif mode == "strings":
        invocation.return_value(GLib.Variant("(a{sv})", ({"IsEnabled": GLib.Variant("s", "false"),
                                                            "ScreenReaderEnabled": GLib.Variant("s", "false")},)))
    elif mode == "wrong":
        fake_service.reply_unchecked(connection, invocation, GLib.Variant("(s)", ("off",)))
        unanswered.append(invocation)
    else:
        unanswered.append(invocation)


for interface in INTERFACES:
    connection.register_object("/org/a11y/bus", interface, called, None, None)
fake_service.own_name(connection, LAUNCHER)
GLib.MainLoop().run()
