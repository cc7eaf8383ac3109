#include "vcl/accessibility/CellEditorAccessible.h"

#include "vcl/GridModel.h"
#include "vcl/accessibility/AccessibleText.h"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLineEdit>

namespace {

// The in-cell editor: a line of editable text, the child of the cell that it edits. Edits
// made through it go in as typed text does, so the grid takes them as it takes the user's.
class CellEditorAccessible : public QAccessibleWidget,
                             public OneLineText,
                             public QAccessibleEditableTextInterface {
public:
    CellEditorAccessible(QLineEdit* editor, const TGridModel& grid, std::function<QString(QAccessible::Text)> texts)
        : QAccessibleWidget(editor, QAccessible::EditableText), grid_(grid), texts_(std::move(texts))
    {
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return type == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface*>(this)
                                                  : QAccessibleWidget::interface_cast(type);
    }

    QAccessibleInterface* parent() const override
    {
        // The editor is a child widget of the grid's view.
        QAccessibleInterface* view = QAccessible::queryAccessibleInterface(Editor()->parentWidget());
        QAccessibleTableInterface* table = view ? view->tableInterface() : nullptr;
        // A view being destroyed no longer has a grid to ask.
        if (table && view->isValid() && grid_.EditorOpen() && !Editor()->isHidden())
            return table->cellAt(grid_.Current().Row, grid_.Current().Col);
        return view;
    }

    QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Value)
            return Editor()->text();
        if ((type == QAccessible::Name || type == QAccessible::Description) && texts_)
            return texts_(type);
        return QAccessibleWidget::text(type);
    }
    void setText(QAccessible::Text type, const QString& text) override
    {
        if (type == QAccessible::Value)
            replaceText(0, characterCount(), text);
        else
            QAccessibleWidget::setText(type, text);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = Editing();
        state.selectableText = true;
        return state;
    }

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (selectionIndex == 0 && Editor()->hasSelectedText()) {
            *startOffset = Editor()->selectionStart();
            *endOffset = Editor()->selectionEnd();
        }
    }
    int selectionCount() const override { return Editor()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            Editor()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex == 0)
            Select(startOffset, endOffset);
    }
    int cursorPosition() const override { return Editor()->cursorPosition(); }
    void setCursorPosition(int position) override { Editor()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override
    {
        const QString whole = Editor()->text();
        ClampTextRange(static_cast<int>(whole.size()), startOffset, endOffset);
        return whole.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(Editor()->text().size()); }
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override
    {
        if (!rect().contains(point))
            return -1;
        return Editor()->cursorPositionAt(Editor()->mapFromGlobal(point));
    }
    // The editor shows the text around its cursor; moving the cursor scrolls it.
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        Editor()->setCursorPosition(endIndex);
        Editor()->setCursorPosition(startIndex);
    }
    QString attributes(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override { replaceText(startOffset, endOffset, {}); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        if (!Editing())
            return;
        Select(startOffset, endOffset);
        Editor()->insert(text); // replaces the selection, and tells the grid as typing does
    }

private:
    QLineEdit* Editor() const { return static_cast<QLineEdit*>(widget()); }
    // Only the open editor edits, and only the cell it is open on: once closed, the line edit
    // still holds the last text, but a write through it would reach whichever cell is current.
    bool Editing() const
    {
        return Editor()->isVisible() && !Editor()->isReadOnly() && grid_.EditorOpen();
    }
    void Select(int startOffset, int endOffset)
    {
        ClampTextRange(characterCount(), startOffset, endOffset);
        if (endOffset == startOffset)
            Editor()->setCursorPosition(startOffset);
        else
            Editor()->setSelection(startOffset, endOffset - startOffset);
    }

    const TGridModel& grid_;
    std::function<QString(QAccessible::Text)> texts_;
};

QRect CellEditorAccessible::characterRect(int offset) const
{
    const QString text = Editor()->text();
    if (offset < 0 || offset >= text.size())
        return {};
    // Measured from the cursor as the editor draws it, so that a scrolled text is placed right:
    // the editor's cursor rectangle is centred on the cursor.
    const QRect cursor = Editor()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QFontMetrics metrics(Editor()->font());
    const int x = cursor.center().x() + metrics.horizontalAdvance(text.left(offset)) -
                  metrics.horizontalAdvance(text.left(Editor()->cursorPosition()));
    const QRect character(x, cursor.top(), metrics.horizontalAdvance(text.at(offset)), cursor.height());
    return character.translated(Editor()->mapToGlobal(QPoint(0, 0)));
}

} // namespace

QAccessibleInterface* NewCellEditorAccessible(QLineEdit* editor, const TGridModel& grid,
                                              std::function<QString(QAccessible::Text)> texts)
{
    return new CellEditorAccessible(editor, grid, std::move(texts));
}
