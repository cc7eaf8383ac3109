// The Qt side of a string grid: a sunken frame that paints a model it is a client of, turns Qt's
// keys, drags and input method into the model's operations, and shows the in-cell editor as the
// model opens and closes it. The component holds the model and gives the view its presses;
// the view's accessible table is the model's other client.
#pragma once

#include "vcl/Classes.h"
#include "vcl/GridModel.h"
#include "vcl/qt/DesignText.h"

#include <QAccessible>
#include <QFrame>

#include <functional>

class QLineEdit;

// A press that reached the grid, after the grid's own handling of it, in client coordinates.
struct GridPress {
    TMouseButton Button;
    TShiftState Shift;
    int X, Y;
    TGridCoord Cell; // invalid where the press lies on no cell
};

struct GridViewEvents {
    // A press on the client area outside the open editor, which the grid's own handling has not
    // seen yet: the model's press is the component's to run (see TGridModel::BeginPress).
    std::function<void(const GridPress&)> Pressed;
    // The grid took the focus other than by a press, and its current cell could not take it,
    // while a screen reader listens.
    std::function<void()> CellEntered;
    // What screen readers call the in-cell editor on a cell, and its description.
    std::function<QString(TGridCoord)> EditorName;
    std::function<QString(TGridCoord)> EditorDescription;
    // The current cell's description while the grid has the focus.
    std::function<QString(TGridCoord)> CurrentCellDescription;
};

// A client of model from its making to its end, as is its accessible table: the model outlives
// both (the component deletes its widget before its model).
class GridView final : public QFrame {
public:
    GridView(TGridModel& model, GridViewEvents events);
    ~GridView() override;

    QPoint ClientOrigin() const { return contentsRect().topLeft(); }
    QSize ClientSize() const { return contentsRect().size(); }
    // The cell under a point in client coordinates; invalid where none is.
    TGridCoord CellAtClientPoint(QPoint point) const;
    // The in-cell editor while it is open, else null.
    QLineEdit* Editor() const { return editor_; }
    // What screen readers hear of the open editor (Name, Description) and of the current cell
    // (Description), asked as they read it: a text set on the widget would reach them as a
    // change racing the editor's focus.
    QString EditorText(QAccessible::Text type) const;
    QString CurrentCellDescription() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // The platform's input method gives the board the text of a dead key, a compose sequence or
    // a preedit before any editor exists: the board starts the editing with it.
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

private:
    class CellEditor;

    // What the view does with the model's changes: a new text shows as its cell's repaint.
    void CellsToRepaint(const TGridRect& cells);
    void EventHappened(TGridEvent event);

    // The one way the editor widget comes and goes: as the model opens and closes the editor.
    void ShowEditor();
    void HideEditor();
    void EditorLostFocus(const QLineEdit* editor, Qt::FocusReason reason);

    // The pointer's position in client coordinates, in whole logical pixels.
    QPoint PointerInClient(const QMouseEvent& event) const;
    void MousePress(const QMouseEvent& event, bool isDouble);
    void MouseMove(const QMouseEvent& event);
    bool KeyPress(const QKeyEvent& event);
    bool EditKeyPress(const QKeyEvent& event);
    // Opens the editor on the current cell with text, the way typing does.
    void StartTyping(const QString& typed);
    // The input method's composition that opened the editor ended: the editor takes the focus.
    void EndComposing();
    // Keys that end editing; false leaves the key to the editor.
    bool EditorKeyPress(const QKeyEvent& event);
    void FocusEntered(Qt::FocusReason reason);
    void TellCellEntered();
    void PaintClient(QPainter& painter, const QRect& dirty);

    TGridModel& model_;
    const TGridModelClient client_{
        .CellsToRepaint = [this](const TGridRect& cells) { CellsToRepaint(cells); },
        .CellTextChanged = {},
        .EventHappened = [this](TGridEvent event) { EventHappened(event); },
    };
    GridViewEvents events_;
    // A child widget while the model is editing, else null: Qt's parent tree owns it. An editor
    // that closed lingers hidden until Qt deletes it, and is never this one.
    QLineEdit* editor_ = nullptr;
    DesignTextCache cellText_;
    bool boardIntroduced_ = false; // a screen reader has heard of the board taking the focus
    // An input method's composition opened the editor: the board keeps the focus until the
    // composition ends, as a focus change would end it, and hands the composition to the editor.
    bool composing_ = false;
};
