// The Qt side of TStringGrid: a sunken frame whose client area the grid paints, and the
// line edit that serves as its in-cell editor.
#pragma once

#include <QFrame>
#include <QLineEdit>

class TStringGrid;

class GridWidget : public QFrame {
public:
    explicit GridWidget(TStringGrid* grid);

    QPoint ClientOrigin() const { return contentsRect().topLeft(); }
    QSize ClientSize() const { return contentsRect().size(); }
    // The in-cell editor, or null before it is first shown.
    QLineEdit* Editor() const { return editor_; }
    TStringGrid* Grid() const { return grid_; }

    // clientRect is in the grid's client coordinates.
    void ShowEditor(const QRect& clientRect, const QString& text);
    void HideEditor();
    void UpdateClientRect(const QRect& clientRect);
    // Keys that end editing go to the grid; false leaves the key to the editor.
    bool EditorKeyPress(const QKeyEvent& event);

protected:
    // The grid's one event switch: Qt's events become the grid's.
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QLineEdit* CreateEditor();

    TStringGrid* grid_;
    QLineEdit* editor_ = nullptr;
};
