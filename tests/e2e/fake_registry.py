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
        # Gio checks a reply against the introspection; the message is sent as it is, unchecked.
        reply = Gio.DBusMessage.new_method_reply(invocation.get_message())
        reply.set_body(GLib.Variant("(s)", ("no",)))
        connection.send_message(reply, Gio.DBusSendMessageFlags.NONE)
        unanswered.append(invocation)
    else:
        unanswered.append(invocation)


connection.register_object("/org/a11y/atspi/accessible/root", SOCKET, called, None, None)
granted = connection.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
                               GLib.Variant("(su)", (REGISTRY, 4)), GLib.VariantType("(u)"),  # do not queue
                               Gio.DBusCallFlags.NONE, 5000, None).unpack()[0]
if granted != 1:
    sys.exit("%s is owned by another process (RequestName answered %d)" % (REGISTRY, granted))
print("owning %s" % connection.get_unique_name(), flush=True)
GLib.MainLoop().run()
