/*
 * Shows a grid widget to screen readers as a table of cells, and has changes spoken through
 * notifications. GridAccessible makes a cell object when one is first asked for, and the cells
 * read text, place and selection from the GridAccessModel at each call, so they hold no copy that
 * could go stale. The functions in grid_accessible find the table through its widget and do
 * nothing while no screen reader listens. Cells are numbered row by row, row * columns + column,
 * both in the table and in the events sent. Columns and rows count from 0 in code and from 1 in
 * the spoken Czech texts.
 */
#include "vcl/GridAccessible.h"

#include "vcl/AccessibleText.h"

#include <QAccessibleWidget>
#include <QLineEdit>
#include <QWidget>

#include <deque>
#include <utility>
#include <vector>

namespace {

class GridCellAccessible;

// The grid as a table; its children are the cells, row by row.
class GridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    // The model is kept by reference and has to outlive this object.
    GridAccessible(QWidget* view, const GridAccessModel& grid)
        : QAccessibleWidget(view, QAccessible::Table), grid_(grid)
    {
    }
    ~GridAccessible() override;

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast matters because the result is a void pointer: with two base classes, the table
        // interface lies at another address than the object's first base.
        return type == QAccessible::TableInterface ? static_cast<QAccessibleTableInterface*>(this)
                                                   : QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text type) const override
    {
        // A name set on the widget itself wins; the grid's own name fills in when there is none.
        if (type == QAccessible::Name && QAccessibleWidget::text(type).isEmpty())
            return grid_.AccessibleName();
        return QAccessibleWidget::text(type);
    }

    // Asked of the model each time: 5 columns and 3 rows give 15 children, with indexes 0 to 14.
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
    // Counts by building the list, which walks the whole grid and registers the selected cells.
    int selectedCellCount() const override { return static_cast<int>(selectedCells().size()); }
    // Selection is told cell by cell. Whole rows and columns are never reported as selected, and
    // requests to select them are refused with false.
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
    // Takes the row first, as Qt's interface does, while the model's methods take the column
    // first. Both are checked here because child() sees just the index: with 5 columns, row 0 and
    // column 6 would give index 6, which is column 1 of row 1.
    QAccessibleInterface* cellAt(int row, int column) const override
    {
        if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
            return nullptr;
        return child(row * columnCount() + column);
    }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

    const GridAccessModel& Grid() const { return grid_; }
    QWidget* View() const { return widget(); }

    // Shows a new announcement. The screen reader reads its text some time after it shows,
    // so the last few stay registered.
    void Announce(const QString& message);

private:
    const GridAccessModel& grid_;
    // Indexed like the children; 0 marks a cell nobody has asked for yet. Mutable because Qt
    // declares child() const, and that is where cells are registered.
    mutable std::vector<QAccessible::Id> cells_; // registered lazily, released with the table
    std::deque<QAccessible::Id> announcements_;  // the newest last, released with the table
};

// One cell: its text, its place in the table, and whether it is selected or current. Its
// text reads as a static text's: whole, with no caret or selection.
class GridCellAccessible : public QAccessibleInterface,
                           public QAccessibleTableCellInterface,
                           public OneLineText {
public:
    // The table has to outlive the cell. It does, since the table's destructor deletes the cells
    // it registered.
    GridCellAccessible(const GridAccessible* table, int column, int row)
        : table_(table), column_(column), row_(row)
    {
    }

    // Qt asks here for the optional interfaces. Null tells it that the cell does not have the one
    // asked for.
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        switch (type) {
        case QAccessible::TableCellInterface:
            return static_cast<QAccessibleTableCellInterface*>(this);
        case QAccessible::TextInterface:
            return static_cast<QAccessibleTextInterface*>(this);
        default:
            return nullptr;
        }
    }

    bool isValid() const override { return table_->isValid(); }
    // A cell has no QObject of its own. Events about a cell are therefore sent for the grid's
    // widget, with the cell's index as child.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return table_->window(); }
    // Qt wants a pointer to non-const, while the cell keeps its table as const.
    QAccessibleInterface* parent() const override { return const_cast<GridAccessible*>(table_); }
    // The in-cell editor is the cell's one child while it edits the cell.
    int childCount() const override { return Editor() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override { return index == 0 ? Editor() : nullptr; }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // The test for null is needed: Editor() is null while the cell is not being edited, and a
        // null child would otherwise match it and get index 0.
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

    // Just the name carries text; for a description, a value or the like the answer is empty.
    QString text(QAccessible::Text type) const override
    {
        return type == QAccessible::Name ? table_->Grid().CellText(column_, row_) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override
    {
        // The model gives the rectangle relative to the widget, and Qt wants screen coordinates. A
        // cell at 20, 40 in a widget whose corner is at 100, 200 on the screen is reported at 120,
        // 240.
        const QRect cell = table_->Grid().CellRectInWidget(column_, row_);
        return cell.translated(table_->View()->mapToGlobal(QPoint(0, 0)));
    }

    QAccessible::State state() const override
    {
        // Not selectable: the selection means nothing to the game, and a screen reader that
        // reads a row would tell every cell of it "not selected".
        QAccessible::State state;
        state.focusable = true;
        state.selected = isSelected();
        // Both are needed: a grid without keyboard focus still has a current cell, but that cell
        // must not claim the focus from another control.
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

    // QAccessibleTextInterface
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    // The end offset is exclusive: for "ABCDE", 1 to 3 gives mid(1, 2), "BC". The offsets come
    // from the screen reader, so they are fitted to the text before use.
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
        // An offset equal to the character count is already outside and gets an empty rectangle.
        return offset >= 0 && offset < characterCount() ? rect() : QRect();
    }
    // Any point in the cell counts as its first character, and -1 means that the point lies
    // elsewhere.
    int offsetAtPoint(const QPoint& point) const override { return rect().contains(point) ? 0 : -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

private:
    QString CellText() const { return table_->Grid().CellText(column_, row_); }
    // The accessible object of the in-cell editor if this very cell is being edited, else null. Qt
    // keeps that object together with the editor widget, so it is not deleted here.
    QAccessibleInterface* Editor() const
    {
        int column = -1, row = -1;
        const GridAccessModel& grid = table_->Grid();
        return grid.EditedCell(column, row) && column == column_ && row == row_
                   ? QAccessible::queryAccessibleInterface(grid.EditorWidget())
                   : nullptr;
    }

    // Not owned; the table owns the cell.
    const GridAccessible* table_;
    int column_, row_;
};

// A message for the screen reader to speak: a notification that shows once. Orca speaks a
// notification as it shows, whatever has the focus. Its parent is the table's, the window,
// for the screen reader to find its application; the window does not list it.
class Announcement : public QAccessibleInterface {
public:
    // The text is kept as it was when announced, so a later change in the grid does not alter a
    // message still to be read.
    Announcement(const GridAccessible* table, QString text) : table_(table), text_(std::move(text)) {}

    bool isValid() const override { return table_->isValid(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return table_->window(); }
    QAccessibleInterface* parent() const override { return table_->parent(); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QString text(QAccessible::Text type) const override { return type == QAccessible::Name ? text_ : QString(); }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return {}; }
    QAccessible::State state() const override { return {}; }

private:
    const GridAccessible* table_;
    QString text_;
};

// Deleting by id removes the object from Qt's registry and frees it. It has to happen here, as
// cells and announcements point back to this table and would be left with a dangling pointer.
GridAccessible::~GridAccessible()
{
    for (QAccessible::Id id : cells_)
        if (id != 0)
            QAccessible::deleteAccessibleInterface(id);
    for (QAccessible::Id id : announcements_)
        QAccessible::deleteAccessibleInterface(id);
}

void GridAccessible::Announce(const QString& message)
{
    constexpr std::size_t Kept = 8;
    // At the limit the oldest goes before the new one is added, so the ninth message removes the
    // first and no more than eight are registered.
    if (announcements_.size() == Kept) {
        QAccessible::deleteAccessibleInterface(announcements_.front());
        announcements_.pop_front();
    }
    auto* announcement = new Announcement(this, message);
    // Registering hands the object to Qt, which frees it when it is deleted by its id; hence the
    // id is what is kept.
    announcements_.push_back(QAccessible::registerAccessibleInterface(announcement));
    QAccessibleEvent shown(announcement, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

QAccessibleInterface* GridAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    // Follows the model's present size; new places start as 0, not registered.
    cells_.resize(static_cast<std::size_t>(childCount()), 0);
    // A reference, so that the id of a new cell is stored in cells_ and the next call returns the
    // same object. Index 7 in a grid of 5 columns makes the cell at column 2, row 1.
    QAccessible::Id& id = cells_[static_cast<std::size_t>(index)];
    if (id == 0)
        id = QAccessible::registerAccessibleInterface(
            new GridCellAccessible(this, index % columnCount(), index / columnCount()));
    return QAccessible::accessibleInterface(id);
}

int GridAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    // The inverse of child(): column 2, row 1 of 5 columns gives 7. Null, an object of another
    // kind and a cell of another table all give -1.
    const auto* cell = dynamic_cast<const GridCellAccessible*>(child);
    return cell && cell->table() == this ? cell->rowIndex() * columnCount() + cell->columnIndex() : -1;
}

QAccessibleInterface* GridAccessible::childAt(int x, int y) const
{
    // A point from outside the table is not mapped, so that no coordinate can overflow.
    if (!rect().contains(x, y))
        return nullptr;
    int column = -1, row = -1;
    // The model fills in column and row and returns false where there is no cell. The two change
    // places in the call of cellAt.
    return grid_.CellAtWidgetPoint(widget()->mapFromGlobal(QPoint(x, y)), column, row) ? cellAt(row, column)
                                                                                      : nullptr;
}

QList<QAccessibleInterface*> GridAccessible::selectedCells() const
{
    // The list runs row by row, in the order of the child indexes.
    QList<QAccessibleInterface*> cells;
    for (int row = 0; row < rowCount(); ++row)
        for (int column = 0; column < columnCount(); ++column)
            if (grid_.IsSelected(column, row))
                cells.append(cellAt(row, column));
    return cells;
}

// The table of view while a screen reader listens, or null.
GridAccessible* ListeningTable(QWidget* view)
{
    // isActive is asked first, so that no accessible object is created for the widget while nobody
    // listens. The dynamic_cast also gives null if the widget's accessible object is not a grid's.
    return QAccessible::isActive() ? dynamic_cast<GridAccessible*>(QAccessible::queryAccessibleInterface(view))
                                   : nullptr;
}

// Where a cell lies, as a person counts: from 1, column before row.
QString Place(int column, int row)
{
    // Column 3 and row 7 in code become "sloupec 4, řádek 8".
    return QStringLiteral("sloupec %1, řádek %2").arg(column + 1).arg(row + 1);
}

// A cell's text and its place: "X, sloupec 4, řádek 8".
QString TextAndPlace(const QString& text, int column, int row)
{
    return text + QStringLiteral(", ") + Place(column, row);
}

QString EmptyCell(int column, int row)
{
    return QStringLiteral("Pole %1 je prázdné").arg(Place(column, row));
}

// The values that the window of view shows beside their labels, such as "Hraje hráč: 2".
QStringList LabelledValues(QWidget* view)
{
    QStringList values;
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(view->window());
    // Looks at the direct children of the window, and a window without an accessible object gives
    // an empty list.
    for (int i = 0; window && i < window->childCount(); ++i) {
        QAccessibleInterface* value = window->child(i);
        if (!value || value->role() != QAccessible::StaticText)
            continue;
        // A static text to which no label belongs adds nothing, so plain captions are not read
        // out. The label's text and the value's are joined by a space: "Hraje hráč:" and "2".
        for (const auto& [label, relation] : value->relations(QAccessible::Label))
            values << label->text(QAccessible::Name) + QLatin1Char(' ') + value->text(QAccessible::Name);
    }
    return values;
}

// The message, then the window's labelled values, as one announcement.
void AnnounceWithValues(GridAccessible& table, QStringList parts)
{
    parts << LabelledValues(table.View());
    // The full stops keep the parts apart in speech. "X, sloupec 4, řádek 8" and "Hraje hráč: 2"
    // become "X, sloupec 4, řádek 8. Hraje hráč: 2."
    for (QString& part : parts)
        if (!part.endsWith(QLatin1Char('.')))
            part += QLatin1Char('.');
    table.Announce(parts.join(QLatin1Char(' ')));
}

} // namespace

namespace grid_accessible {

// Lets a caller find out whether an announcement would reach anyone.
bool Listening(QWidget* view)
{
    return ListeningTable(view) != nullptr;
}

void CurrentCellFocused(QWidget* view, int column, int row)
{
    GridAccessible* table = ListeningTable(view);
    // Without the focus on the grid the event would draw the screen reader away from the control
    // that has it.
    if (!table || !view->hasFocus())
        return;
    QAccessibleEvent focus(view, QAccessible::Focus);
    // Qt finds the cell by passing this index to child(): column 1, row 2 of 5 columns is 11.
    focus.setChild(row * table->columnCount() + column);
    QAccessible::updateAccessibility(&focus);
}

// Unlike a change of focus, this is sent whether or not the grid has the focus, since a cell's
// text can change without it.
void CellTextChanged(QWidget* view, int column, int row)
{
    GridAccessible* table = ListeningTable(view);
    if (!table)
        return;
    QAccessibleEvent changed(view, QAccessible::NameChanged);
    changed.setChild(row * table->columnCount() + column);
    QAccessible::updateAccessibility(&changed);
}

// For column 3 and row 7 the name is "Pole sloupec 4, řádek 8".
QString EditorName(int column, int row)
{
    return QStringLiteral("Pole %1").arg(Place(column, row));
}

void AnnounceCurrentCell(QWidget* view, int column, int row)
{
    GridAccessible* table = ListeningTable(view);
    if (!table || !view->hasFocus())
        return;
    const QString text = table->Grid().CellText(column, row);
    // An empty cell at the top left is spoken as "Prázdné, sloupec 1, řádek 1."
    table->Announce(TextAndPlace(text.isEmpty() ? QStringLiteral("Prázdné") : text, column, row) + QLatin1Char('.'));
}

// To be called after the press has taken effect, with the cell's text from before it: comparing
// the two tells whether the press changed the cell. A negative column means there is no cell to
// speak of, and just the labelled values are announced.
void AnnouncePress(QWidget* view, int column, int row, const QString& textBefore)
{
    GridAccessible* table = ListeningTable(view);
    if (!table)
        return;
    QStringList parts;
    if (column >= 0) {
        const QString text = table->Grid().CellText(column, row);
        // With "" before and "X" now, the new text and its place are spoken. With "X" both times,
        // the message says that the cell already contains X, and with "" both times, that it is
        // empty.
        if (text != textBefore)
            parts << TextAndPlace(text, column, row);
        else if (!text.isEmpty())
            parts << QStringLiteral("Pole %1 už obsahuje %2").arg(Place(column, row), text);
        else
            parts << EmptyCell(column, row);
    }
    AnnounceWithValues(*table, parts);
}

// Tells what the given cells hold now, so it is to be called after they have been written. The
// indexes are those of the table's children.
void AnnounceWrites(QWidget* view, const std::vector<int>& cellIndexes)
{
    GridAccessible* table = ListeningTable(view);
    if (!table || cellIndexes.empty())
        return;
    const GridAccessModel& grid = table->Grid();
    // Stays true until the first cell with text, which ends both loops. A grid that is wholly
    // empty gets one sentence in place of one for each cell.
    bool boardEmpty = true;
    for (int row = 0; row < grid.RowCount() && boardEmpty; ++row)
        for (int column = 0; column < grid.ColumnCount() && boardEmpty; ++column)
            boardEmpty = grid.CellText(column, row).isEmpty();
    QStringList parts;
    if (boardEmpty) {
        parts << QStringLiteral("Všechna pole jsou prázdná");
    } else {
        for (int index : cellIndexes) {
            // Index 11 in 5 columns is column 1, row 2. The division cannot meet zero columns:
            // such a grid counts as empty and takes the branch above.
            const int column = index % grid.ColumnCount(), row = index / grid.ColumnCount();
            const QString text = grid.CellText(column, row);
            parts << (text.isEmpty() ? EmptyCell(column, row) : TextAndPlace(text, column, row));
        }
    }
    AnnounceWithValues(*table, parts);
}

} // namespace grid_accessible

// The caller takes over the new object.
QAccessibleInterface* NewGridAccessible(QWidget* view, const GridAccessModel& model)
{
    return new GridAccessible(view, model);
}
