# Prints the game's accessible tree as AT-SPI shows it: role, name, description and labelled-by
# relations, one object a line, indented by depth; a table's cells only by their count.
import pyatspi


def show(accessible, depth):
    relations = [r for r in accessible.getRelationSet() if r.getRelationType() == pyatspi.RELATION_LABELLED_BY]
    labels = [r.getTarget(i).name for r in relations for i in range(r.getNTargets())]
    print("%s%s|%s|%s|%s" % ("  " * depth, accessible.getRoleName(), accessible.name, accessible.description,
                             ",".join(labels)))
    if accessible.getRoleName() == "table":
        print("%s%d cells" % ("  " * (depth + 1), accessible.childCount))
        return
    for child in accessible:
        show(child, depth + 1)


for application in pyatspi.Registry.getDesktop(0):
    if application and application.name == "mrizkovka":
        for window in application:
            show(window, 0)
