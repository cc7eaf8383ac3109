// What screen readers see of a grid's in-cell editor: a line of editable text inside its cell.
#pragma once

class GridAccessModel;
class QAccessibleInterface;
class QLineEdit;
class QWidget;

// The in-cell editor of view, a child of the cell of grid that it edits; view and grid outlive
// it as long as view is whole.
QAccessibleInterface* NewCellEditorAccessible(QLineEdit* editor, QWidget* view, const GridAccessModel& grid);
