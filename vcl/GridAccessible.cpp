#include "vcl/GridAccessible.h"

#include <QAccessibleWidget>
#include <QWidget>

#include <vector>

namespace {

class GridCellAccessible;

// The grid as a table; its children are the cells, row by row.
class GridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    GridAccessible(QWidget* view, const GridAccessModel& grid)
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
            return grid_.AccessibleName();
        return QAccessibleWidget::text(type);
    }

    int childCount() const override { return grid_.ColumnCount() * grid_.RowCount(); }
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    // QAccessibleTableInterface
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    int columnCount() const override { return grid_.ColumnCount(); }
    int rowCount() const override { return grid_.RowCount(); }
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

    const GridAccessModel& Grid() const { return grid_; }
    QWidget* View() const { return widget(); }

private:
    const GridAccessModel& grid_;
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
        return type == QAccessible::Name ? table_->Grid().CellText(column_, row_) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override
    {
        const QRect cell = table_->Grid().CellRectInWidget(column_, row_);
        return cell.translated(table_->View()->mapToGlobal(QPoint(0, 0)));
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.selectable = true;
        state.focusable = true;
        state.selected = isSelected();
        state.focused = table_->Grid().IsCurrent(column_, row_) && table_->View()->hasFocus();
        return state;
    }

    // QAccessibleTableCellInterface
    bool isSelected() const override { return table_->Grid().IsSelected(column_, row_); }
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
    int column = -1, row = -1;
    return grid_.CellAtWidgetPoint(widget()->mapFromGlobal(QPoint(x, y)), column, row) ? cellAt(row, column)
                                                                                      : nullptr;
}

QList<QAccessibleInterface*> GridAccessible::selectedCells() const
{
    QList<QAccessibleInterface*> cells;
    for (int row = 0; row < rowCount(); ++row)
        for (int column = 0; column < columnCount(); ++column)
            if (grid_.IsSelected(column, row))
                cells.append(cellAt(row, column));
    return cells;
}

} // namespace

QAccessibleInterface* NewGridAccessible(QWidget* view, const GridAccessModel& model)
{
    return new GridAccessible(view, model);
}
