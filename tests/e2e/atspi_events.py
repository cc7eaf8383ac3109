# Records what the game tells assistive technology over AT-SPI: focus changes and the
# notifications it shows, one line each with the source's parent, until it is stopped.
import sys

import pyatspi
from gi.repository import GLib


def describe(accessible):
    return "%s|%s" % (accessible.getRoleName(), accessible.name)


def record(event):
    try:
        line = "%s %s in %s" % (event.type, describe(event.source), describe(event.source.parent))
    except Exception:  # the source may be gone already
        return
    print(line, flush=True)


pyatspi.Registry.registerEventListener(record, "object:state-changed:focused", "object:state-changed:showing")
GLib.timeout_add_seconds(int(sys.argv[1]), pyatspi.Registry.stop)
print("listening", flush=True)
pyatspi.Registry.start()
