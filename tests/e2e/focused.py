# Prints the role and name of the game's object that holds the keyboard focus, as AT-SPI shows
# it, and the name of the table cell whose child it is, if any.
import pyatspi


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
            print("%s|%s" % (found.getRoleName(), found.name))
