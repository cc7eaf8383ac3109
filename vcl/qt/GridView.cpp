#include "vcl/qt/GridView.h"

#include "vcl/accessibility/Announcements.h"
#include "vcl/accessibility/CellEditorAccessible.h"
#include "vcl/accessibility/GridAccessible.h"
#include "vcl/qt/GridInput.h"
#include "vcl/qt/QtConversions.h"

#include <QAccessible>
#include <QApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>

#include <optional>
#include <utility>

namespace {

// Grid lines: a shade between the button face and the window text.
const QColor LineColor(0xC0, 0xC0, 0xC0);

// The current cell's mark: a dotted frame on the cell's edge, one logical pixel wide. Styles
// draw their own focus frame only after a keyboard focus change, and the grid's current cell
// must show after a press too.
void DrawFocusMark(QPainter& painter, const QRect& cell, const QColor& color)
{
    QPen pen(color, 1);
    pen.setDashPattern({1, 1});
    pen.setCapStyle(Qt::FlatCap);
    painter.save();
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // A 1-pixel pen centred half a pixel inside the edge covers the cell's outermost pixels.
    painter.drawRect(QRectF(cell).adjusted(0.5, 0.5, -0.5, -0.5));
    painter.restore();
}

// Text that starts the editing when typed on the board: it begins with a printable character.
bool StartsText(const QString& typed)
{
    return !typed.isEmpty() && typed.at(0).isPrint();
}

// The keypad's keys but its digits are a screen reader's commands (Orca's desktop layout: Enter
// its "where am I", / its click, - its flat review). Qt waits 100 ms for the accessibility
// registry to say whether the screen reader took a key and then gives it to the program, as
// when the screen reader is slow to answer on a busy machine: such a key opens no editor under
// the screen reader's reading.
bool ScreenReaderCommand(const QKeyEvent& event)
{
    return (event.modifiers() & Qt::KeypadModifier) && !(event.text().size() == 1 && event.text().at(0).isDigit());
}

} // namespace

// Keys that end editing go to the grid; the rest edit the text.
class GridView::CellEditor : public QLineEdit {
public:
    CellEditor(GridView* view, const QString& text) : QLineEdit(text, view), view_(view) {}

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (!view_->EditorKeyPress(*event))
            QLineEdit::keyPressEvent(event);
    }

    void focusOutEvent(QFocusEvent* event) override
    {
        QLineEdit::focusOutEvent(event);
        view_->EditorLostFocus(this, event->reason());
    }

    // Tab and Shift+Tab go from the editor where they go from the board, which is no stop on
    // the way: the editor stands right after the board in the tab order (see ShowEditor).
    bool focusNextPrevChild(bool next) override
    {
        const Qt::FocusPolicy policy = view_->focusPolicy();
        view_->setFocusPolicy(Qt::ClickFocus);
        const bool moved = QLineEdit::focusNextPrevChild(next);
        view_->setFocusPolicy(policy);
        return moved;
    }

private:
    GridView* view_;
};

GridView::GridView(TGridModel& model, GridViewEvents events) : model_(model), events_(std::move(events))
{
    model_.RegisterClient(client_);
    // The accessible table is made with the view, not when a screen reader first asks: it is the
    // model's client from the start, and so tells every change while a screen reader listens.
    // Qt keeps it and deletes it with the view.
    QAccessible::registerAccessibleInterface(NewGridAccessible(
        this, model_, [this]() -> QWidget* { return editor_; }, [this] { return CurrentCellDescription(); }));
    // A single sunken border, 2 pixels wide, around the client area.
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Typing on the board starts the editing, so the board takes the input method's text too
    // (whether it wants it now, inputMethodQuery says).
    setAttribute(Qt::WA_InputMethodEnabled);
}

GridView::~GridView()
{
    model_.UnregisterClient(client_);
}

TGridCoord GridView::CellAtClientPoint(QPoint point) const
{
    const QSize client = ClientSize();
    return model_.CellAt(point.x(), point.y(), client.width(), client.height());
}

void GridView::CellsToRepaint(const TGridRect& cells)
{
    const TRect first = model_.CellBounds(cells.Left, cells.Top);
    const TRect last = model_.CellBounds(cells.Right, cells.Bottom);
    // All a cell shows, its text, the selection and the focus mark, lies inside the cell.
    update(ToQRect({first.Left, first.Top, last.Right, last.Bottom}).translated(ClientOrigin()));
}

void GridView::EventHappened(TGridEvent event)
{
    switch (event) {
    case TGridEvent::EditorOpened:
        ShowEditor();
        break;
    case TGridEvent::EditorClosed:
        HideEditor();
        break;
    case TGridEvent::EditorTextReplaced:
        if (editor_) {
            const TGridCoord current = model_.Current();
            editor_->setText(ToQString(model_.Cell(current.Col, current.Row)));
        }
        break;
    case TGridEvent::SizeChanged:
        update();
        break;
    case TGridEvent::CurrentMoved:
        break; // its repaint shows it; the accessible table tells it
    }
}

void GridView::ShowEditor()
{
    // The model opens the editor only when it is closed, and each closing hides the editor
    // before the next opening shows one.
    Q_ASSERT(!editor_);
    // A new editor for each opening, made with its text: a screen reader meets it as a new
    // object, the child of the cell it edits, and hears the text with the editor, not as an edit.
    const TGridCoord current = model_.Current();
    auto* editor = new CellEditor(this, ToQString(model_.Cell(current.Col, current.Row)));
    editor_ = editor;
    QAccessible::registerAccessibleInterface(
        NewCellEditorAccessible(editor, model_, [this](QAccessible::Text type) { return EditorText(type); }));
    editor->setFrame(false);
    editor->setTextMargins(0, 0, 0, 0);
    editor->setContentsMargins(0, 0, 0, 0);
    // A context menu would open a nested event loop in the middle of a game.
    editor->setContextMenuPolicy(Qt::NoContextMenu);
    QObject::connect(editor, &QLineEdit::textEdited, this, [this, editor](const QString& edited) {
        if (editor == editor_)
            model_.EditorEdited(FromQString(edited));
    });
    editor->setFont(font());
    editor->setGeometry(ToQRect(model_.CellBounds(current.Col, current.Row)).translated(ClientOrigin()));
    // Made last, the editor would stand at the end of the window's tab order.
    QWidget::setTabOrder(this, editor);
    editor->show();
    // A composition in progress keeps the focus on the board until it ends (see EndComposing).
    if (!composing_)
        editor->setFocus(Qt::OtherFocusReason);
}

QString GridView::EditorText(QAccessible::Text type) const
{
    const auto& text = type == QAccessible::Name ? events_.EditorName : events_.EditorDescription;
    return editor_ && text ? text(model_.Current()) : QString();
}

QString GridView::CurrentCellDescription() const
{
    return events_.CurrentCellDescription && hasFocus() ? events_.CurrentCellDescription(model_.Current())
                                                        : QString();
}

void GridView::HideEditor()
{
    if (!editor_)
        return;
    QLineEdit* editor = std::exchange(editor_, nullptr);
    if (std::exchange(composing_, false) && hasFocus())
        QGuiApplication::inputMethod()->reset(); // the composition had no editor left to go to
    // The grid takes the focus before the editor hides: hiding the focused editor would hand
    // the focus to the next control in the window first.
    if (editor->hasFocus())
        setFocus(Qt::OtherFocusReason);
    editor->hide();
    // The editor may be closing from its own key or focus handler.
    editor->deleteLater();
}

void GridView::EditorLostFocus(const QLineEdit* editor, Qt::FocusReason reason)
{
    // The focus left the editor for another control, by a key, a press, a screen reader or the
    // program: editing ends there. The window losing the focus to another window leaves it open.
    if (editor != editor_ || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return;
    // A press on the grid outside the editor moved the focus on its way in: the press ends the
    // editing itself, as the model's press has to know that it closed the editor.
    if (reason == Qt::MouseFocusReason && QApplication::focusWidget() == this)
        return;
    model_.CloseEditor();
}

bool GridView::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        MousePress(*static_cast<QMouseEvent*>(event), false);
        return true; // the press's handler may have destroyed the view
    case QEvent::MouseButtonDblClick:
        // Qt delivers a double click as press, release, double-click, release: the
        // double-click event is the second press.
        MousePress(*static_cast<QMouseEvent*>(event), true);
        return true;
    case QEvent::MouseMove:
        MouseMove(*static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            model_.EndDrag();
        return true;
    case QEvent::KeyPress:
        if (composing_) {
            // A modifier on its way to the composition's next letter (Shift for a capital after
            // a dead key) leaves it going; any other key that the input method let through
            // ends it, and is the editor's.
            if (IsModifierKey(static_cast<QKeyEvent*>(event)->key()))
                return true;
            EndComposing();
            if (editor_)
                QCoreApplication::sendEvent(editor_, event);
            return true;
        }
        if (KeyPress(*static_cast<QKeyEvent*>(event)))
            return true;
        break;
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        update(); // the current cell's focus mark
        const bool entered = event->type() == QEvent::FocusIn;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // The focus left for another control before a composition ended: so does the editing.
        if (!entered && composing_ && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            model_.CloseEditor();
        const bool handled = QFrame::event(event);
        // Qt tells screen readers that the frame itself took the focus once this event is
        // handled; what the grid tells of the focus has to come after that.
        if (entered) {
            QMetaObject::invokeMethod(
                this, [this, reason] { if (hasFocus()) FocusEntered(reason); }, Qt::QueuedConnection);
        } else {
            grid_accessible::CurrentCellLeft(this);
        }
        return handled;
    }
    default:
        break;
    }
    return QFrame::event(event);
}

QPoint GridView::PointerInClient(const QMouseEvent& event) const
{
    // Qt rounds a widget's event position to whole logical pixels; the position in the window
    // keeps the fraction that a fractional scale gives. The window is drawn on one device pixel
    // grid, so the device pixel under the pointer is found in window coordinates.
    const qreal ratio = devicePixelRatioF();
    const QPoint origin = mapTo(window(), ClientOrigin());
    return {PointerPixel(event.scenePosition().x(), ratio) - origin.x(),
            PointerPixel(event.scenePosition().y(), ratio) - origin.y()};
}

void GridView::MousePress(const QMouseEvent& event, bool isDouble)
{
    const std::optional<TMouseButton> button = ToMouseButton(event.button());
    const QPoint pointer = PointerInClient(event);
    // A press that starts on the border is no press on the grid. Once the grid holds the
    // mouse (another button is down), every press reaches it, wherever it lies.
    const bool holdingMouse = (event.buttons() & ~event.button()) != Qt::NoButton;
    if (!button || (!holdingMouse && !QRect(QPoint(0, 0), ClientSize()).contains(pointer))) {
        // It still took the focus from the editor, which ends editing (see EditorLostFocus).
        model_.CloseEditor();
        return;
    }

    const GridPress press{*button, ToShiftState(event, isDouble), pointer.x(), pointer.y(),
                          CellAtClientPoint(pointer)};
    // Qt gave the grid the focus as the press arrived, unless the grid holds the mouse.
    setFocus(Qt::MouseFocusReason);
    // Last: the program's handling of the press may destroy the view.
    if (events_.Pressed)
        events_.Pressed(press);
}

void GridView::MouseMove(const QMouseEvent& event)
{
    if (!model_.Dragging() || !(event.buttons() & Qt::LeftButton))
        return;
    // Dragging past the edge selects up to the edge.
    const QPoint pointer = PointerInClient(event);
    model_.DragTo(model_.NearestCell(pointer.x(), pointer.y()));
}

bool GridView::KeyPress(const QKeyEvent& event)
{
    if (const std::optional<TGridMove> move = ToGridMove(event)) {
        // The cell that it comes to tells itself (see the accessible table).
        model_.Move(*move);
        return true;
    }
    return EditKeyPress(event);
}

bool GridView::EditKeyPress(const QKeyEvent& event)
{
    if (!model_.Options.Contains(goEditing) || ScreenReaderCommand(event))
        return false;
    std::optional<String> text;
    const TGridCoord current = model_.Current();
    switch (event.key()) {
    case Qt::Key_F2:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        text = model_.Cell(current.Col, current.Row);
        break;
    case Qt::Key_Backspace:
        text = String();
        break;
    default: {
        // A printable character starts a new text in the cell.
        const QString typed = event.text();
        if (StartsText(typed) && !(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            text = FromQString(typed);
        break;
    }
    }
    if (!text)
        return false;
    model_.OpenEditor(*text);
    return true;
}

void GridView::StartTyping(const QString& typed)
{
    // What is typed starts a new text in the cell.
    model_.OpenEditor(FromQString(typed));
}

void GridView::inputMethodEvent(QInputMethodEvent* event)
{
    if (composing_) {
        if (editor_)
            QCoreApplication::sendEvent(editor_, event);
        // A commit, or an empty preedit that cancels, ends the composition.
        if (!event->commitString().isEmpty() || event->preeditString().isEmpty())
            EndComposing();
        return;
    }
    if (!inputMethodQuery(Qt::ImEnabled).toBool()) {
        event->ignore();
        return;
    }
    if (StartsText(event->commitString())) {
        StartTyping(event->commitString());
    } else if (!event->preeditString().isEmpty() && event->commitString().isEmpty()) {
        // The editor opens empty, as for a typed letter, and shows the preedit as it goes on.
        composing_ = true;
        StartTyping(QString());
        if (editor_)
            QCoreApplication::sendEvent(editor_, event);
        else
            composing_ = false;
    } else {
        event->ignore();
    }
}

void GridView::EndComposing()
{
    composing_ = false;
    if (editor_ && hasFocus())
        editor_->setFocus(Qt::OtherFocusReason);
}

QVariant GridView::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (composing_ && editor_) {
        // The composition shows in the editor, so the input method's window goes beside it.
        const QVariant answer = editor_->inputMethodQuery(query);
        if (answer.typeId() == QMetaType::QRectF)
            return answer.toRectF().translated(editor_->pos());
        if (answer.typeId() == QMetaType::QRect)
            return answer.toRect().translated(editor_->pos());
        return answer;
    }
    switch (query) {
    case Qt::ImEnabled:
        return model_.Options.Contains(goEditing) && !model_.EditorOpen();
    case Qt::ImCursorRectangle: {
        const TGridCoord current = model_.Current();
        return QRectF(ToQRect(model_.CellBounds(current.Col, current.Row)).translated(ClientOrigin()));
    }
    default:
        return QFrame::inputMethodQuery(query);
    }
}

bool GridView::EditorKeyPress(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        model_.CloseEditor();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        model_.CloseEditor();
        return KeyPress(event);
    default:
        return false;
    }
}

void GridView::FocusEntered(Qt::FocusReason reason)
{
    const bool byPress = reason == Qt::MouseFocusReason;
    // The first time a screen reader hears of the board taking the focus, the board keeps it:
    // a cell focused at once would cut short the board's name and size (Orca 48 drops the
    // board's focus then). What the program tells of the cell, and the keys, focus it.
    const TGridCoord current = model_.Current();
    const bool cellFocused = byPress || boardIntroduced_;
    if (cellFocused)
        grid_accessible::CurrentCellFocused(this, current.Col, current.Row);
    boardIntroduced_ = boardIntroduced_ || ScreenReaderListening();
    // A focused cell tells itself; a press, what it did to its own.
    if (!cellFocused)
        TellCellEntered();
}

void GridView::TellCellEntered()
{
    if (events_.CellEntered && hasFocus() && ScreenReaderListening())
        events_.CellEntered();
}

void GridView::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event); // the border
    QPainter painter(this);
    const QRect client = contentsRect();
    painter.setClipRect(client);
    painter.translate(ClientOrigin());
    const QRect dirty = event->rect().intersected(client).translated(-ClientOrigin());
    if (!dirty.isEmpty())
        PaintClient(painter, dirty);
}

void GridView::PaintClient(QPainter& painter, const QRect& dirty)
{
    const bool focused = hasFocus();
    painter.fillRect(dirty, LineColor);

    const TGridCoord first = model_.NearestCell(std::max(dirty.left(), 0), std::max(dirty.top(), 0));
    const TGridCoord last = model_.NearestCell(dirty.right(), dirty.bottom());
    const TGridRect selection = model_.SelectedBlock();
    // Made at the first cell with text: an empty board loads no font.
    const DesignText* cellText = nullptr;
    for (int Row = first.Row; Row <= last.Row; ++Row) {
        for (int Col = first.Col; Col <= last.Col; ++Col) {
            const QRect cell = ToQRect(model_.CellBounds(Col, Row));
            const bool current = model_.IsCurrent(Col, Row);
            // The current cell keeps the window colour and shows the focus mark instead.
            const bool highlighted = selection.Contains(Col, Row) && !(current && focused);
            painter.fillRect(cell, palette().color(highlighted ? QPalette::Highlight : QPalette::Base));
            const String& text = model_.Cell(Col, Row);
            if (!text.empty()) {
                if (!cellText)
                    cellText = &cellText_.For(font());
                painter.save();
                // A text wider than its cell is cut at the cell's edge, not drawn over the next.
                painter.setClipRect(cell, Qt::IntersectClip);
                painter.setPen(palette().color(highlighted ? QPalette::HighlightedText : QPalette::Text));
                // Two pixels in from the cell's top left, the baseline the font's design ascent below.
                cellText->Draw(painter, QPointF(cell.left() + 2, cell.top() + 2 + cellText->Metrics().Ascent),
                              ToQString(text));
                painter.restore();
            }
            if (current && focused && !model_.EditorOpen())
                DrawFocusMark(painter, cell, palette().color(QPalette::Text));
        }
    }
}
