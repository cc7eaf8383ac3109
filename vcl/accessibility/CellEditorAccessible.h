// What screen readers see of a grid's in-cell editor: a line of editable text inside its cell.
#pragma once

#include <QAccessible>
#include <QString>

#include <functional>

class QAccessibleInterface;
class QLineEdit;
class TGridModel;

// The in-cell editor, a child widget of the view that shows grid, as a child of the cell that
// it edits; grid outlives it as long as the view is whole. texts gives its name and description
// each time they are read.
QAccessibleInterface* NewCellEditorAccessible(QLineEdit* editor, const TGridModel& grid,
                                              std::function<QString(QAccessible::Text)> texts);
