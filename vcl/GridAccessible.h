// What screen readers see of a grid: a table of text cells, each with its position.
#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

class QAccessibleInterface;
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

protected:
    ~GridAccessModel() = default;
};

// The accessible table of view, reading model; both outlive it.
QAccessibleInterface* NewGridAccessible(QWidget* view, const GridAccessModel& model);
