#include "vcl/GridAccessible.h"

#include "vcl/GridWidget.h"
#include "vcl/Grids.h"
#include "vcl/QtSupport.h"

#include <QAccessibleWidget>

#include <vector>

namespace {

class GridCellAccessible;

// The grid as a table; its children are the cells, row by row.
class GridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    GridAccessible(GridWidget* view, TStringGrid* grid)
        : QAccessibleWidget(view, QAccessible::Table), grid_(grid)
    {
    }
    ~GridAccessible() override;

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TableInterface ? static_cast<QAccessibleTableInterface*>(this)
                                                   : QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Name && QAccessibleWidget::text(type).isEmpty())
            return ToQString(grid_->Name);
        return QAccessibleWidget::text(type);
    }

    int childCount() const override { return grid_->ColCount() * grid_->RowCount(); }
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    // QAccessibleTableInterface
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    int columnCount() const override { return grid_->ColCount(); }
    int rowCount() const override { return grid_->RowCount(); }
    int selectedCellCount() const override { return static_cast<int>(selectedCells().size()); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    QAccessibleInterface* cellAt(int row, int column) const override
    {
        if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
            return nullptr;
        return child(row * columnCount() + column);
    }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

    TStringGrid* Grid() const { return grid_; }
    GridWidget* View() const { return static_cast<GridWidget*>(widget()); }

private:
    TStringGrid* grid_;
    mutable std::vector<QAccessible::Id> cells_; // registered lazily, released with the table
};

// One cell: its text, its place in the table, and whether it is selected or current.
class GridCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    GridCellAccessible(const GridAccessible* table, int column, int row)
        : table_(table), column_(column), row_(row)
    {
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this)
                                                       : nullptr;
    }

    bool isValid() const override { return table_->isValid(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return table_->window(); }
    QAccessibleInterface* parent() const override { return const_cast<GridAccessible*>(table_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::Cell; }

    QString text(QAccessible::Text type) const override
    {
        return type == QAccessible::Name ? ToQString(table_->Grid()->GetCell(column_, row_)) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override
    {
        const QRect cell = ToQRect(table_->Grid()->CellRect(column_, row_));
        return cell.translated(table_->View()->mapToGlobal(table_->View()->ClientOrigin()));
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        const TStringGrid* grid = table_->Grid();
        state.selectable = true;
        state.focusable = true;
        state.selected = isSelected();
        state.focused = grid->Col() == column_ && grid->Row() == row_ && table_->View()->hasFocus();
        return state;
    }

    // QAccessibleTableCellInterface
    bool isSelected() const override { return table_->Grid()->Selection().Contains(column_, row_); }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return column_; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return const_cast<GridAccessible*>(table_); }

private:
    const GridAccessible* table_;
    int column_, row_;
};

GridAccessible::~GridAccessible()
{
    for (QAccessible::Id id : cells_)
        if (id != 0)
            QAccessible::deleteAccessibleInterface(id);
}

QAccessibleInterface* GridAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    cells_.resize(static_cast<std::size_t>(childCount()), 0);
    QAccessible::Id& id = cells_[static_cast<std::size_t>(index)];
    if (id == 0)
        id = QAccessible::registerAccessibleInterface(
            new GridCellAccessible(this, index % columnCount(), index / columnCount()));
    return QAccessible::accessibleInterface(id);
}

int GridAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    const auto* cell = dynamic_cast<const GridCellAccessible*>(child);
    return cell && cell->table() == this ? cell->rowIndex() * columnCount() + cell->columnIndex() : -1;
}

QAccessibleInterface* GridAccessible::childAt(int x, int y) const
{
    const QPoint client = View()->mapFromGlobal(QPoint(x, y)) - View()->ClientOrigin();
    int Col = -1, Row = -1;
    grid_->MouseToCell(client.x(), client.y(), Col, Row);
    return Col < 0 ? nullptr : cellAt(Row, Col);
}

QList<QAccessibleInterface*> GridAccessible::selectedCells() const
{
    QList<QAccessibleInterface*> cells;
    const TGridRect selection = grid_->Selection();
    for (int row = selection.Top; row <= selection.Bottom; ++row)
        for (int column = selection.Left; column <= selection.Right; ++column)
            cells.append(cellAt(row, column));
    return cells;
}

} // namespace

QAccessibleInterface* CreateGridAccessible(const QString&, QObject* object)
{
    // The grid's widget has no meta-object of its own, so it is recognised by its type.
    auto* view = dynamic_cast<GridWidget*>(object);
    return view ? new GridAccessible(view, view->Grid()) : nullptr;
}
