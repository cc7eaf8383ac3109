#include "vcl/accessibility/GridAccessible.h"

#include "vcl/GridModel.h"
#include "vcl/accessibility/AccessibleText.h"

#include <QAccessibleWidget>
#include <QWidget>

#include <optional>
#include <utility>
#include <vector>

namespace {

class GridCellAccessible;

// The grid as a table; its children are the cells, row by row. Qt deletes it with its view,
// before the model goes; it unregisters then.
class GridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    GridAccessible(QWidget* view, const TGridModel& grid, std::function<QWidget*()> editor,
                   std::function<QString()> currentDescription)
        : QAccessibleWidget(view, QAccessible::Table), grid_(grid), editor_(std::move(editor)),
          currentDescription_(std::move(currentDescription))
    {
        grid_.RegisterClient(client_);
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
            return widget()->objectName();
        return QAccessibleWidget::text(type);
    }

    int childCount() const override { return grid_.Columns() * grid_.Rows(); }
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    // QAccessibleTableInterface
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    int columnCount() const override { return grid_.Columns(); }
    int rowCount() const override { return grid_.Rows(); }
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
    // The cells are made again as they are asked for: a cell keeps its place for its life.
    void modelChange(QAccessibleTableModelChangeEvent*) override { ForgetCells(); }

    QWidget* View() const { return widget(); }
    // Empty for a cell that a new size took away.
    QString CellText(int column, int row) const
    {
        return column < grid_.Columns() && row < grid_.Rows() ? QString::fromStdString(grid_.Cell(column, row)) : QString();
    }
    // In screen coordinates.
    QRect CellOnScreen(int column, int row) const
    {
        const QPoint client = View()->contentsRect().topLeft();
        const TRect cell = grid_.CellBounds(column, row); // right and bottom exclusive
        return QRect(QPoint(cell.Left, cell.Top), QPoint(cell.Right - 1, cell.Bottom - 1)).translated(View()->mapToGlobal(client));
    }
    bool IsCurrent(int column, int row) const { return grid_.IsCurrent(column, row); }
    QString CellDescription(int column, int row) const
    {
        return IsCurrent(column, row) && currentDescription_ ? currentDescription_() : QString();
    }
    bool IsSelected(int column, int row) const { return grid_.SelectedBlock().Contains(column, row); }
    // The in-cell editor while it edits this cell, else null.
    QAccessibleInterface* EditorOf(int column, int row) const
    {
        if (!grid_.EditorOpen() || !grid_.IsCurrent(column, row))
            return nullptr;
        QWidget* editor = editor_();
        return editor ? QAccessible::queryAccessibleInterface(editor) : nullptr;
    }

    // Focuses cell for a screen reader while one listens and the view has the focus, and tells
    // its description as changed. Unless again, not where the cell was told last.
    void FocusCell(TGridCoord cell, bool again);
    // The focus left the view: the cell told last has no description now.
    void FocusLeft();

private:
    // What the table tells of the model's changes; the view shows the repaints.
    void CellTextChanged(TGridCoord cell);
    void EventHappened(TGridEvent event);
    void ForgetCells();
    // Tells the change of the cell at index, if the table has it.
    void TellCellChanged(QAccessible::Event change, int index);
    // The cell's index among the table's children, or -1 where the table has no such cell (a
    // new size may have taken it away).
    int IndexOf(TGridCoord cell) const
    {
        const bool inside = cell.Col >= 0 && cell.Col < columnCount() && cell.Row >= 0 && cell.Row < rowCount();
        return inside ? cell.Row * columnCount() + cell.Col : -1;
    }

    const TGridModel& grid_;
    std::function<QWidget*()> editor_;
    std::function<QString()> currentDescription_;
    int describedCell_ = -1; // the cell whose description was told last, while the view has the focus
    // The cell that a press gave its text and is opening the editor on, till the editor shows.
    std::optional<TGridCoord> namedWhenEditorShows_;
    const TGridModelClient client_{
        .CellsToRepaint = {},
        .CellTextChanged = [this](TGridCoord cell) { CellTextChanged(cell); },
        .EventHappened = [this](TGridEvent event) { EventHappened(event); },
    };
    mutable std::vector<QAccessible::Id> cells_; // registered lazily, released with the table
};

// One cell: its text, its place in the table, and whether it is selected or current. Its
// text reads as a static text's: whole, with no caret or selection.
class GridCellAccessible : public QAccessibleInterface,
                           public QAccessibleTableCellInterface,
                           public OneLineText {
public:
    GridCellAccessible(const GridAccessible* table, int column, int row)
        : table_(table), column_(column), row_(row)
    {
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface*>(this);
        return type == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface*>(this) : nullptr;
    }

    bool isValid() const override { return table_->isValid(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return table_->window(); }
    QAccessibleInterface* parent() const override { return const_cast<GridAccessible*>(table_); }
    // The in-cell editor is the cell's one child while it edits the cell.
    int childCount() const override { return Editor() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override { return index == 0 ? Editor() : nullptr; }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && child == Editor() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        QAccessibleInterface* editor = Editor();
        return editor && editor->rect().contains(x, y) ? editor : nullptr;
    }
    QAccessibleInterface* focusChild() const override
    {
        QAccessibleInterface* editor = Editor();
        return editor && editor->state().focused ? editor : nullptr;
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }

    QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Description)
            return table_->CellDescription(column_, row_);
        return type == QAccessible::Name ? CellText() : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override
    {
        return table_->CellOnScreen(column_, row_);
    }

    QAccessible::State state() const override
    {
        // Not selectable: the selection means nothing to the game, and a screen reader that
        // reads a row would tell every cell of it "not selected".
        QAccessible::State state;
        state.focusable = true;
        state.selected = isSelected();
        state.focused = table_->IsCurrent(column_, row_) && table_->View()->hasFocus();
        return state;
    }

    // QAccessibleTableCellInterface
    bool isSelected() const override { return table_->IsSelected(column_, row_); }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return column_; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return const_cast<GridAccessible*>(table_); }

    // QAccessibleTextInterface
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override
    {
        const QString whole = CellText();
        ClampTextRange(static_cast<int>(whole.size()), startOffset, endOffset);
        return whole.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(CellText().size()); }
    // Characters are not placed one by one: each lies in the whole cell.
    QRect characterRect(int offset) const override
    {
        return offset >= 0 && offset < characterCount() ? rect() : QRect();
    }
    int offsetAtPoint(const QPoint& point) const override { return rect().contains(point) ? 0 : -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

private:
    QString CellText() const { return table_->CellText(column_, row_); }
    QAccessibleInterface* Editor() const { return table_->EditorOf(column_, row_); }

    const GridAccessible* table_;
    int column_, row_;
};

GridAccessible::~GridAccessible()
{
    grid_.UnregisterClient(client_);
    ForgetCells();
}

void GridAccessible::ForgetCells()
{
    for (QAccessible::Id id : std::exchange(cells_, {}))
        if (id != 0)
            QAccessible::deleteAccessibleInterface(id);
}

void GridAccessible::FocusCell(TGridCoord cell, bool again)
{
    if (!QAccessible::isActive() || !View()->hasFocus())
        return;
    const int index = IndexOf(cell);
    if (index < 0 || (!again && index == describedCell_))
        return; // a table of no cells has none to focus
    // As the active descendant first: Orca stops the speech of the cell left, as in a GTK table.
    QAccessibleEvent descendant(View(), QAccessible::ActiveDescendantChanged);
    descendant.setChild(index);
    QAccessible::updateAccessibility(&descendant);
    QAccessibleEvent focus(View(), QAccessible::Focus);
    focus.setChild(index);
    QAccessible::updateAccessibility(&focus);
    // Then its description, which Orca 43 speaks with the focus and Orca 48 as the change; the
    // cell left loses its own, as Orca 48 speaks a description only where it differs from the
    // one it knows for the object.
    const int left = std::exchange(describedCell_, index);
    TellCellChanged(QAccessible::DescriptionChanged, left);
    TellCellChanged(QAccessible::DescriptionChanged, index);
}

void GridAccessible::FocusLeft()
{
    if (QAccessible::isActive())
        TellCellChanged(QAccessible::DescriptionChanged, std::exchange(describedCell_, -1));
}

void GridAccessible::TellCellChanged(QAccessible::Event change, int index)
{
    if (index < 0 || index >= childCount())
        return;
    QAccessibleEvent changed(View(), change);
    changed.setChild(index);
    QAccessible::updateAccessibility(&changed);
}

void GridAccessible::CellTextChanged(TGridCoord cell)
{
    if (!QAccessible::isActive())
        return;
    // A press that opens the editor gives its cell the mark first, while the cell is still the
    // screen reader's focus: told then, the name change makes Orca 48 read the focused cell
    // again, and a cell with children it reads by their names, the opening editor's, which the
    // editor's own focus says once more. Told once the editor has the focus, it is a change of
    // an object left, which a screen reader keeps for when it comes back.
    if (grid_.EditorOpen() && grid_.IsCurrent(cell.Col, cell.Row) && !EditorOf(cell.Col, cell.Row)) {
        namedWhenEditorShows_ = cell;
        return;
    }
    TellCellChanged(QAccessible::NameChanged, IndexOf(cell));
}

void GridAccessible::EventHappened(TGridEvent event)
{
    switch (event) {
    case TGridEvent::CurrentMoved:
        FocusCell(grid_.Current(), true);
        break;
    case TGridEvent::SizeChanged: {
        QAccessibleTableModelChangeEvent reset(View(), QAccessibleTableModelChangeEvent::ModelReset);
        modelChange(&reset);
        break;
    }
    case TGridEvent::EditorOpened:
    case TGridEvent::EditorClosed:
        // The view, the model's client before the table, has shown and focused the editor, or
        // taken it away unshown.
        if (const std::optional<TGridCoord> cell = std::exchange(namedWhenEditorShows_, std::nullopt))
            TellCellChanged(QAccessible::NameChanged, IndexOf(*cell));
        break;
    case TGridEvent::EditorTextReplaced:
        break; // the editor is an object of its own
    }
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
    // A point from outside the table is not mapped, so that no coordinate can overflow.
    if (!rect().contains(x, y))
        return nullptr;
    const QPoint client = widget()->mapFromGlobal(QPoint(x, y)) - widget()->contentsRect().topLeft();
    const QSize size = widget()->contentsRect().size();
    const TGridCoord cell = grid_.CellAt(client.x(), client.y(), size.width(), size.height());
    return cell.Valid() ? cellAt(cell.Row, cell.Col) : nullptr;
}

QList<QAccessibleInterface*> GridAccessible::selectedCells() const
{
    QList<QAccessibleInterface*> cells;
    for (int row = 0; row < rowCount(); ++row)
        for (int column = 0; column < columnCount(); ++column)
            if (IsSelected(column, row))
                cells.append(cellAt(row, column));
    return cells;
}

} // namespace

namespace grid_accessible {

namespace {

// The view's accessible table while a screen reader listens; null otherwise.
GridAccessible* ListeningTable(QWidget* view)
{
    return QAccessible::isActive() ? dynamic_cast<GridAccessible*>(QAccessible::queryAccessibleInterface(view))
                                   : nullptr;
}

} // namespace

void CurrentCellFocused(QWidget* view, int column, int row)
{
    if (GridAccessible* table = ListeningTable(view))
        table->FocusCell({column, row}, false); // a press that brought the focus told its cell
}

void CurrentCellLeft(QWidget* view)
{
    if (GridAccessible* table = ListeningTable(view))
        table->FocusLeft();
}

} // namespace grid_accessible

QAccessibleInterface* NewGridAccessible(QWidget* view, const TGridModel& model, std::function<QWidget*()> editor,
                                        std::function<QString()> currentDescription)
{
    return new GridAccessible(view, model, std::move(editor), std::move(currentDescription));
}
