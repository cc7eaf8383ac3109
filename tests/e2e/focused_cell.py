# Prints what the game's board offers of the cell that has the focus, itself or through its
# editor, as AT-SPI shows it: the cell's name (its mark) and description, and the name, text and
# description of its editor, "|"-separated; nothing where no cell has the focus.
import pyatspi


def focused(accessible):
    return accessible and accessible.getState().contains(pyatspi.STATE_FOCUSED)


for application in pyatspi.Registry.getDesktop(0):
    if not application or application.name != "mrizkovka":
        continue
    board = pyatspi.findDescendant(application, lambda o: o and o.getRoleName() == "table")
    for i in range(board.childCount if board else 0):
        cell = board.getChildAtIndex(i)
        editor = cell.getChildAtIndex(0) if cell and cell.childCount else None
        if focused(cell):
            print("%s|%s" % (cell.name, cell.description))
        elif focused(editor):
            text = editor.queryText()
            print("%s|%s|%s|%s|%s" % (cell.name, cell.description, editor.name,
                                      text.getText(0, text.characterCount), editor.description))
        else:
            continue
        break
