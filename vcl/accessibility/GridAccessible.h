// What screen readers see of a grid: a table of text cells, each with its position.
#pragma once

#include <QString>

#include <functional>

class QAccessibleInterface;
class QWidget;
class TGridModel;

// The accessible table of view, which shows model in its client area; both outlive it. editor
// gives the view's in-cell editor while it is open, else null; currentDescription the current
// cell's description, empty while the view has no focus. The table is a client of model until
// it goes: it tells screen readers of the cells' texts and the current cell as they change,
// and follows a new size.
QAccessibleInterface* NewGridAccessible(QWidget* view, const TGridModel& model, std::function<QWidget*()> editor,
                                        std::function<QString()> currentDescription);

namespace grid_accessible {

// The grid took the focus: the current cell is the focused descendant. Nothing while no screen
// reader listens.
void CurrentCellFocused(QWidget* view, int column, int row);
// The focus left the grid: the current cell's description is gone, so that a screen reader
// that speaks a description only as it changes tells it again when the focus comes back.
void CurrentCellLeft(QWidget* view);

} // namespace grid_accessible
