// What screen readers see of a grid: a table of text cells, each with its position.
#pragma once

#include <functional>

class QAccessibleInterface;
class QWidget;
class TGridModel;

// The accessible table of view, which shows model in its client area; both outlive it. editor
// gives the view's in-cell editor while it is open, else null.
QAccessibleInterface* NewGridAccessible(QWidget* view, const TGridModel& model, std::function<QWidget*()> editor);

// What the grid tells a screen reader as the user and the program work on it. Each does
// nothing while no screen reader listens.
namespace grid_accessible {

// The current cell moved, or the grid took the focus: the cell is the focused descendant.
void CurrentCellFocused(QWidget* view, int column, int row);
void CellTextChanged(QWidget* view, int column, int row);

} // namespace grid_accessible
