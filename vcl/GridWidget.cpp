#include "vcl/GridWidget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

// Keys that end editing go to the grid; the rest edit the text.
class GridWidget::CellEditor : public QLineEdit {
public:
    explicit CellEditor(GridWidget* view) : QLineEdit(view), view_(view) {}

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (!view_->EditorKeyPress(*event))
            QLineEdit::keyPressEvent(event);
    }

private:
    GridWidget* view_;
};

GridWidget::GridWidget()
{
    // A single sunken border, 2 pixels wide, around the client area.
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void GridWidget::ShowEditor(const QRect& clientRect, const QString& text, const QString& accessibleName)
{
    if (!editor_) {
        // Made on first use: most games never open it, and a line edit costs start-up time.
        editor_ = new CellEditor(this);
        editor_->setFrame(false);
        editor_->setTextMargins(0, 0, 0, 0);
        editor_->setContentsMargins(0, 0, 0, 0);
        // A context menu would open a nested event loop in the middle of a game.
        editor_->setContextMenuPolicy(Qt::NoContextMenu);
        QObject::connect(editor_, &QLineEdit::textEdited, this,
                         [this](const QString& edited) { EditorTextEdited(edited); });
    }
    editor_->setFont(font());
    editor_->setGeometry(clientRect.translated(ClientOrigin()));
    editor_->setAccessibleName(accessibleName);
    editor_->show();
    editor_->setFocus(Qt::OtherFocusReason);
    // The text goes in once the editor has the focus: a screen reader that hears of a caret
    // moving in a focused editor before it hears of the focus takes the focus without a word.
    editor_->setText(text);
}

void GridWidget::HideEditor()
{
    if (!editor_)
        return;
    const bool hadFocus = editor_->hasFocus();
    editor_->hide();
    if (hadFocus)
        setFocus(Qt::OtherFocusReason);
}

bool GridWidget::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        MousePress(*static_cast<QMouseEvent*>(event), false);
        return true;
    case QEvent::MouseButtonDblClick:
        // Qt delivers a double click as press, release, double-click, release: the
        // double-click event is the second press.
        MousePress(*static_cast<QMouseEvent*>(event), true);
        return true;
    case QEvent::MouseMove:
        MouseMove(*static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::MouseButtonRelease:
        MouseRelease(*static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::KeyPress:
        if (KeyPress(*static_cast<QKeyEvent*>(event)))
            return true;
        break;
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        update(); // the current cell's focus mark
        const bool entered = event->type() == QEvent::FocusIn;
        const bool handled = QFrame::event(event);
        // Qt tells screen readers that the frame itself took the focus once this event is
        // handled; what the subclass tells of the focus has to come after that.
        if (entered) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            QMetaObject::invokeMethod(
                this, [this, reason] { if (hasFocus()) FocusEntered(reason); }, Qt::QueuedConnection);
        }
        return handled;
    }
    default:
        break;
    }
    return QFrame::event(event);
}

void GridWidget::paintEvent(QPaintEvent* event)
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
