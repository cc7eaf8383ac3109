// What a string grid is, without a window: its layout, its cells' texts, the current cell,
// the selection and the in-cell editor's state. Each operation records what it changed; the
// model hands that to its registered clients, which show it, as the operation ends.
#pragma once

#include "vcl/Sets.h"
#include "vcl/System.h"

#include <functional>
#include <vector>

enum TGridOption { goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect, goEditing };
using TGridOptions = TSet<TGridOption>;

struct TGridCoord {
    int Col = -1, Row = -1;
    bool Valid() const { return Col >= 0; }
    bool operator==(const TGridCoord&) const = default;
};

struct TGridRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool Contains(int Col, int Row) const
    {
        return Col >= Left && Col <= Right && Row >= Top && Row <= Bottom;
    }
    bool operator==(const TGridRect&) const = default;
};

// The keys' moves of the current cell.
enum class TGridMove { Left, Right, Up, Down, RowStart, RowEnd, GridStart, GridEnd, ColumnTop, ColumnBottom };

// What the grid does with the user's input: one of these at a time. Editing is entered only by
// OpenEditor and left only by CloseEditor.
enum class TGridState { Browsing, Editing, Dragging };

// What happened to the editor and the current cell, as it happened.
enum class TGridEvent {
    EditorOpened,
    EditorClosed,
    // The program wrote the cell that the open editor edits: the editor shows the new text.
    EditorTextReplaced,
    CurrentMoved,
    // The number of columns or rows changed: every cell is new and empty.
    SizeChanged,
};

// What operations changed since the changes were last taken.
struct TGridChanges {
    std::vector<TGridRect> Repaint; // blocks of cells whose look changed
    std::vector<TGridCoord> Texts;  // cells whose text changed, each once
    // In their order, so that whoever shows them closes an editor before opening the next.
    std::vector<TGridEvent> Events;
    bool Has(TGridEvent event) const;
};

// Whoever shows a model (a view, an accessible table) registers a client with it and is handed
// what each operation changed: the blocks to repaint, then the texts, then the events in their
// order; each to those of its functions that are set. A client may run operations on the model
// while it is told.
struct TGridModelClient {
    std::function<void(const TGridRect& cells)> CellsToRepaint;
    std::function<void(TGridCoord cell)> CellTextChanged;
    std::function<void(TGridEvent event)> EventHappened;
};

class TGridModel {
public:
    TGridModel();

    // A client is told of every change from its registration on, until it unregisters, which
    // it does before it goes. A model without clients keeps its changes until TakeChanges.
    // Registering changes nothing that the model holds, so a reader may register.
    void RegisterClient(const TGridModelClient& client) const;
    void UnregisterClient(const TGridModelClient& client) const;

    // Layout. A new size empties every cell and makes the top left one current.
    int Columns() const { return colCount_; }
    int Rows() const { return rowCount_; }
    void SetSize(int colCount, int rowCount);
    int FixedCols = 1, FixedRows = 1;
    int DefaultColWidth = 64, DefaultRowHeight = 24, GridLineWidth = 1;
    TGridOptions Options{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect};

    // Where a cell lies from the client area's top left, without the grid lines after it.
    TRect CellBounds(int Col, int Row) const;
    // The cell under a point of a client area of the given size; each grid line belongs to the
    // cell left of it or above it. Invalid where no cell is.
    TGridCoord CellAt(int X, int Y, int clientWidth, int clientHeight) const;
    // The cell nearest a point, on the grid or past its edges.
    TGridCoord NearestCell(int X, int Y) const;
    // The width and height of all cells with the lines between them.
    int ContentWidth() const;
    int ContentHeight() const;

    // Throws std::out_of_range for a cell that is not on the grid.
    const String& Cell(int Col, int Row) const;
    // The program's write.
    void Write(int Col, int Row, std::string_view text);

    TGridCoord Current() const { return current_; }
    bool IsCurrent(int Col, int Row) const { return current_ == TGridCoord{Col, Row}; }
    TGridRect SelectedBlock() const;
    void MoveCurrent(int Col, int Row);
    void Move(TGridMove move);
    TGridState State() const { return state_; }
    // A left drag that started on a cell moves the selection's other corner.
    void StartDrag();
    bool Dragging() const { return state_ == TGridState::Dragging; }
    void DragTo(TGridCoord cell);
    void EndDrag();

    bool EditorOpen() const { return state_ == TGridState::Editing; }
    // Opens the editor on the current cell with text, which the cell takes at once. An editor
    // that is open already stays as it is.
    void OpenEditor(std::string_view text);
    void CloseEditor();
    // Text the user typed in the open editor; ignored while it is closed.
    void EditorEdited(std::string_view text);

    // The grid's own handling of a press, before any handler: it closes the editor; a left
    // press on a cell opens the editor on the current cell, or makes the cell current and
    // starts a drag.
    void Press(TGridCoord cell, bool leftButton, bool isDouble);
    // A press in two steps, for whoever runs a handler between them: BeginPress does what Press
    // does, but the move of the current cell and the editor that it opens are told
    // (CurrentMoved, EditorOpened) only at EndPress, so that they show with the text that the
    // handler gave the cell. Between the two the cell is current and the editor is open.
    void BeginPress(TGridCoord cell, bool leftButton, bool isDouble);
    void EndPress();
    // Between the two: the press made its cell current (CurrentMoved comes at EndPress).
    bool PressMovedCurrent() const { return pressMovedCurrent_; }

    TGridChanges TakeChanges();

private:
    // Held by each public operation that records changes: the outermost one to end hands them
    // to the clients, so that an operation made of others is told once.
    class Operation;

    // Who is told of the changes. A copy of a model starts with none: a client shows the one
    // model it registered with.
    struct Clients {
        std::vector<const TGridModelClient*> List;
        Clients() = default;
        Clients(const Clients&) {}
        Clients& operator=(const Clients&) { return *this; }
    };

    void TellClients();
    int Index(int Col, int Row) const;
    int ColumnPitch() const;
    int RowPitch() const;
    void WriteCell(int Col, int Row, std::string_view text);
    TGridCoord MoveTarget(TGridMove move) const;
    // MoveCurrent without telling the move.
    void PlaceCurrent(int Col, int Row);
    void Repaint(const TGridRect& cells) { changes_.Repaint.push_back(cells); }
    void RepaintCell(TGridCoord cell) { Repaint({cell.Col, cell.Row, cell.Col, cell.Row}); }

    int colCount_ = 5, rowCount_ = 5;
    std::vector<String> cells_;
    TGridCoord current_{0, 0};
    TGridCoord anchor_{0, 0}; // the selection's other corner
    TGridState state_ = TGridState::Browsing;
    // Between BeginPress and EndPress: the press's move and opening, not told yet.
    bool pressMovedCurrent_ = false;
    bool pressOpenedEditor_ = false;
    TGridChanges changes_;
    int operations_ = 0; // the public operations under way, one inside another
    mutable Clients clients_;
};
