# What the tests' fake D-Bus services share: taking a well-known name, and sending a reply that
# Gio would refuse to send, as a misbehaving process of the session could.
import sys

from gi.repository import Gio, GLib


def own_name(connection, name):
    """Takes name on connection, without queueing for it, and prints "owning UNIQUE-NAME"; ends
    the process where another process owns it."""
    granted = connection.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                   "RequestName", GLib.Variant("(su)", (name, 4)),  # do not queue
                                   GLib.VariantType("(u)"), Gio.DBusCallFlags.NONE, 5000, None).unpack()[0]
    if granted != 1:
        sys.exit("%s is owned by another process (RequestName answered %d)" % (name, granted))
    print("owning %s" % connection.get_unique_name(), flush=True)


def reply_unchecked(connection, invocation, body):
    """Answers the call with body, unchecked: Gio checks a reply against the introspection, and
    the message is sent as it is. The invocation is left unanswered to Gio; keep it."""
    reply = Gio.DBusMessage.new_method_reply(invocation.get_message())
    reply.set_body(body)
    connection.send_message(reply, Gio.DBusSendMessageFlags.NONE)
