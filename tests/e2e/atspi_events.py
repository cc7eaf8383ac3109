# Records what the game tells assistive technology over AT-SPI: focus changes and the
# notifications it shows, one line each with the source's parent (a table cell with its row and
# column; a text object with its text), until it is stopped.
import sys

import pyatspi
from gi.repository import GLib


def describe(accessible):
    text = "%s|%s" % (accessible.getRoleName(), accessible.name)
    if accessible.getRoleName() == "text":
        text += "|" + accessible.queryText().getText(0, -1)
    if accessible.getRoleName() == "table cell":
        table = accessible.parent.queryTable()
        index = accessible.getIndexInParent()
        text += " at row %d, column %d" % (table.getRowAtIndex(index), table.getColumnAtIndex(index))
    return text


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
