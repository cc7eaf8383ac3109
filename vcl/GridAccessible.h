// What screen readers see of a grid: a table of text cells, each with its position.
#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

#include <vector>

class QAccessibleInterface;
class QLineEdit;
class QWidget;

// What the table reads of the grid that its widget shows.
class GridAccessModel {
public:
    virtual QString AccessibleName() const = 0;
    virtual int ColumnCount() const = 0;
    virtual int RowCount() const = 0;
    virtual QString CellText(int column, int row) const = 0;
    // In the widget's coordinates.
    virtual QRect CellRectInWidget(int column, int row) const = 0;
    // The cell under a point in the widget's coordinates; false when none is.
    virtual bool CellAtWidgetPoint(QPoint point, int& column, int& row) const = 0;
    virtual bool IsCurrent(int column, int row) const = 0;
    virtual bool IsSelected(int column, int row) const = 0;
    // The cell that the in-cell editor edits while it is open; false while it is closed.
    virtual bool EditedCell(int& column, int& row) const = 0;
    // The in-cell editor, or null before it is first shown.
    virtual QLineEdit* EditorWidget() const = 0;

protected:
    ~GridAccessModel() = default;
};

// The accessible table of view, reading model; both outlive it.
QAccessibleInterface* NewGridAccessible(QWidget* view, const GridAccessModel& model);

// What the grid tells a screen reader as the user and the program work on it. Each does
// nothing while no screen reader listens.
namespace grid_accessible {

// Whether a screen reader listens to view.
bool Listening(QWidget* view);
// The current cell moved, or the grid took the focus: the cell is the focused descendant.
void CurrentCellFocused(QWidget* view, int column, int row);
void CellTextChanged(QWidget* view, int column, int row);
// The in-cell editor is named by the cell that it edits.
QString EditorName(int column, int row);
// The keys moved the current cell, or the grid took the focus: the cell's text, or that it is
// empty, and its place. Orca reads a focused cell of a table without its place.
void AnnounceCurrentCell(QWidget* view, int column, int row);
// After a press has been handled: what became of the cell pressed, (-1, -1) for none, then
// the values that the window shows beside their labels.
void AnnouncePress(QWidget* view, int column, int row, const QString& textBefore);
// After an event in which the program wrote the cells at these indexes, outside a press.
void AnnounceWrites(QWidget* view, const std::vector<int>& cellIndexes);

} // namespace grid_accessible
