# Prints the role and name of the game's object that holds the keyboard focus, as AT-SPI shows
# it. Roles are named here, as AT-SPI's own names change between releases (a push button is
# "button" on Debian 13).
import pyatspi

ROLES = {pyatspi.ROLE_PUSH_BUTTON: "push button", pyatspi.ROLE_TABLE: "table", pyatspi.ROLE_TEXT: "text",
         pyatspi.ROLE_ENTRY: "text"}


def focused(accessible):
    if accessible.getState().contains(pyatspi.STATE_FOCUSED):
        return accessible
    # A table's cells hold the focus only through its current cell, which the table names.
    children = [accessible.getChildAtIndex(i) for i in range(accessible.childCount)] \
        if accessible.getRoleName() != "table" else []
    if accessible.getRoleName() == "table":
        for i in range(accessible.childCount):
            cell = accessible.getChildAtIndex(i)
            if cell.childCount:
                children.append(cell)
    for child in children:
        found = child and focused(child)
        if found:
            return found
    return None


for application in pyatspi.Registry.getDesktop(0):
    if application and application.name == "mrizkovka":
        found = focused(application)
        if found:
            print("%s|%s" % (ROLES.get(found.getRole(), found.getRoleName()), found.name))
