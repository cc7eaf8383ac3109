#include "vcl/GridWidget.h"

#include "vcl/GridAccessible.h"
#include "vcl/Grids.h"
#include "vcl/QtSupport.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace {

// Keys that end editing go to the grid; the rest edit the text.
class CellEditor : public QLineEdit {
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

} // namespace

GridWidget::GridWidget(TStringGrid* grid) : grid_(grid)
{
    static const bool accessible = (QAccessible::installFactory(&CreateGridAccessible), true);
    static_cast<void>(accessible);
    // A single sunken border, 2 pixels wide, around the client area.
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QLineEdit* GridWidget::CreateEditor()
{
    // Made on first use: most games never open it, and a line edit costs start-up time.
    editor_ = new CellEditor(this);
    editor_->setFrame(false);
    editor_->setTextMargins(0, 0, 0, 0);
    editor_->setContentsMargins(0, 0, 0, 0);
    // A context menu would open a nested event loop in the middle of a game.
    editor_->setContextMenuPolicy(Qt::NoContextMenu);
    editor_->hide();
    QObject::connect(editor_, &QLineEdit::textEdited, [this](const QString& text) {
        RunHandler([this, &text] { grid_->EditorTextEdited(FromQString(text)); });
    });
    return editor_;
}

void GridWidget::ShowEditor(const QRect& clientRect, const QString& text)
{
    if (!editor_)
        CreateEditor();
    editor_->setFont(font());
    editor_->setText(text);
    UpdateClientRect(clientRect);
    editor_->show();
    editor_->setFocus(Qt::OtherFocusReason);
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

void GridWidget::UpdateClientRect(const QRect& clientRect)
{
    editor_->setGeometry(clientRect.translated(ClientOrigin()));
}

bool GridWidget::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        grid_->MousePress(*static_cast<QMouseEvent*>(event), false);
        return true;
    case QEvent::MouseButtonDblClick:
        // Qt delivers a double click as press, release, double-click, release: the
        // double-click event is the second press.
        grid_->MousePress(*static_cast<QMouseEvent*>(event), true);
        return true;
    case QEvent::MouseMove:
        grid_->MouseMove(*static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::MouseButtonRelease:
        grid_->MouseRelease(*static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::KeyPress:
        if (grid_->KeyPress(*static_cast<QKeyEvent*>(event)))
            return true;
        break;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        update(); // the current cell's focus mark
        break;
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
        grid_->Paint(painter, dirty);
}

bool GridWidget::EditorKeyPress(const QKeyEvent& event)
{
    return grid_->EditorKeyPress(event);
}
