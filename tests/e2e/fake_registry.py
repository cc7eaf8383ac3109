# A process of the session that owns the AT-SPI registry's name on the accessibility bus and
# answers an application's embedding badly, as any process of the session could. It prints
# "owning NAME" once it owns the name, then each embedding as "embed from SENDER (PLUG)", and
# runs until it is stopped.
# Usage: fake_registry.py error|silent|wrong
#   error: answers with a D-Bus error of 100,000 characters; silent: never answers; wrong:
#   answers with a string.
import sys

from gi.repository import Gio, GLib

import accessibility_bus
import fake_service

REGISTRY = "org.a11y.atspi.Registry"
SOCKET = Gio.DBusNodeInfo.new_for_xml("""<node><interface name="org.a11y.atspi.Socket">
  <method name="Embed"><arg direction="in" type="(so)"/><arg direction="out" type="(so)"/></method>
</interface></node>""").interfaces[0]


mode = sys.argv[1]
connection = accessibility_bus.connect()
unanswered = []  # calls kept, so that they are never answered


def called(connection, sender, path, interface, method, parameters, invocation):
    print("embed from %s %s" % (sender, parameters.unpack()[0]), flush=True)
    if mode == "error":
        invocation.return_dbus_error("org.freedesktop.DBus.Error.Failed", "no application taken " * 5000)
    elif mode == "wrong":
        fake_service.reply_unchecked(connection, invocation, GLib.Variant("(s)", ("no",)))
        unanswered.append(invocation)
    else:
        unanswered.append(invocation)


connection.register_object("/org/a11y/atspi/accessible/root", SOCKET, called, None, None)
fake_service.own_name(connection, REGISTRY)
GLib.MainLoop().run()
