// The Qt side of a grid: a sunken frame whose client area a subclass paints, and the line
// edit that serves as its in-cell editor. It knows nothing of cells: its one event switch
// turns Qt's events into the calls below.
#pragma once

#include <QFrame>
#include <QLineEdit>

class GridWidget : public QFrame {
public:
    GridWidget();

    QPoint ClientOrigin() const { return contentsRect().topLeft(); }
    QSize ClientSize() const { return contentsRect().size(); }
    // The in-cell editor, or null before it is first shown.
    QLineEdit* Editor() const { return editor_; }

    // clientRect is in client coordinates; the name is what screen readers call the editor.
    void ShowEditor(const QRect& clientRect, const QString& text, const QString& accessibleName);
    void HideEditor();

protected:
    virtual void MousePress(const QMouseEvent& event, bool isDouble) = 0;
    virtual void MouseMove(const QMouseEvent& event) = 0;
    virtual void MouseRelease(const QMouseEvent& event) = 0;
    // False leaves the key to the frame.
    virtual bool KeyPress(const QKeyEvent& event) = 0;
    // Keys that end editing; false leaves the key to the editor.
    virtual bool EditorKeyPress(const QKeyEvent& event) = 0;
    virtual void EditorTextEdited(const QString& text) = 0;
    // Paints the dirty rectangle of the client area, in client coordinates.
    virtual void PaintClient(QPainter& painter, const QRect& dirty) = 0;
    // The frame itself took the keyboard focus and still has it, after Qt has told of it.
    virtual void FocusEntered(Qt::FocusReason reason) = 0;

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    class CellEditor;
    QLineEdit* editor_ = nullptr; // a child widget: Qt's parent tree owns it
};
