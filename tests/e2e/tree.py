# Prints the game's accessible tree as AT-SPI shows it: role, name, description and labelled-by
# relations, one object a line, indented by depth; a table's cells by their count, and the
# cells named on the command line by their place in the table and their text.
import sys

import pyatspi


def show(accessible, depth):
    relations = [r for r in accessible.getRelationSet() if r.getRelationType() == pyatspi.RELATION_LABELLED_BY]
    labels = [r.getTarget(i).name for r in relations for i in range(r.getNTargets())]
    print("%s%s|%s|%s|%s" % ("  " * depth, accessible.getRoleName(), accessible.name, accessible.description,
                             ",".join(labels)))
    if accessible.getRoleName() == "table":
        print("%s%d cells" % ("  " * (depth + 1), accessible.childCount))
        table = accessible.queryTable()
        for index in map(int, sys.argv[1:]):
            text = accessible.getChildAtIndex(index).queryText()
            print("%scell %d: row %d, column %d, text %s" % ("  " * (depth + 1), index, table.getRowAtIndex(index),
                                                             table.getColumnAtIndex(index),
                                                             text.getText(0, text.characterCount)))
        return
    for child in accessible:
        show(child, depth + 1)


for application in pyatspi.Registry.getDesktop(0):
    if application and application.name == "mrizkovka":
        for window in application:
            show(window, 0)
