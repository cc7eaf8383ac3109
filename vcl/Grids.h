// The string grid: a board of text cells with a current cell, a selection and an in-cell
// editor. The component holds the grid's model, which holds what the grid is; its view and the
// view's accessible table show it as the model's clients. A press is the component's: it runs
// the model's press around the program's handler.
#pragma once

#include "vcl/Controls.h"
#include "vcl/GridModel.h"

struct GridPress;
class TStringGrid;

// Cells[Col][Row] reads and writes the text of one cell.
class TGridCell {
public:
    TGridCell(TStringGrid* grid, int Col, int Row) : grid_(grid), col_(Col), row_(Row) {}
    operator String() const;
    TGridCell& operator=(std::string_view text);
    TGridCell& operator=(const TGridCell& other) { return *this = String(other); }

private:
    TStringGrid* grid_;
    int col_, row_;
};

class TGridColumn {
public:
    TGridColumn(TStringGrid* grid, int Col) : grid_(grid), col_(Col) {}
    TGridCell operator[](int Row) const { return {grid_, col_, Row}; }

private:
    TStringGrid* grid_;
    int col_;
};

class TGridCells {
public:
    explicit TGridCells(TStringGrid* grid) : grid_(grid) {}
    TGridCells(const TGridCells&) = delete;
    TGridCells& operator=(const TGridCells&) = delete;
    ~TGridCells() = default;
    TGridColumn operator[](int Col) const { return {grid_, Col}; }

private:
    TStringGrid* grid_;
};

// The grid's news for a screen reader: each fires only while one listens, and what the
// program makes of it is its own words (see Announce).
using TGridCellEvent = std::function<void(TObject* Sender, int ACol, int ARow)>;
// MadeCurrent: the press made the cell current, and the cell then tells itself as focused.
using TGridPressedEvent =
    std::function<void(TObject* Sender, int ACol, int ARow, const String& TextBefore, bool MadeCurrent)>;
using TGridCellsEvent = std::function<void(TObject* Sender, const std::vector<TGridCoord>& Cells)>;
using TGridCellNameEvent = std::function<String(TObject* Sender, int ACol, int ARow)>;

class TStringGrid : public TComponentClassOf<TStringGrid, TWinControl, "TStringGrid"> {
public:
    explicit TStringGrid(TComponent* AOwner);
    // The model outlives its clients: the widget goes first.
    ~TStringGrid() override;
    // What a description can set; its setters reach the model.
    static TPropertiesOf<TStringGrid> DescribedProperties();

    TGridCells Cells{this};
    String GetCell(int Col, int Row) const;
    // Throws std::out_of_range for a cell that is not on the grid.
    void SetCell(int Col, int Row, std::string_view text);

    // Fires on every press in the client area outside the open editor, after the grid's own
    // handling of it.
    TMouseEvent OnMouseDown;

    // The grid took the focus, other than by a press, while a screen reader could not be given
    // its current cell as the focus (the first time it hears of the grid): the program tells
    // the cell. Elsewhere the focused cell tells itself by its description.
    TGridCellEvent OnCellEntered;
    // OnMouseDown's handler has run on a press, and the grid still lives: the cell pressed,
    // (-1, -1) for none, and its text before the handler ran. It runs before the press's move
    // of the current cell and the editor that it opened are told, so that they tell what the
    // program makes of the press.
    TGridPressedEvent OnMouseDownHandled;
    // The program wrote cells outside a press: once the event that wrote them is handled, the
    // cells written, in the order of their first writes.
    TGridCellsEvent OnCellsWritten;
    // What the in-cell editor is called while it edits a cell, and its description; empty
    // without the event. Asked whenever a screen reader reads the editor.
    TGridCellNameEvent OnGetEditorName;
    TGridCellNameEvent OnGetEditorDescription;
    // The description of the current cell while the grid has the focus, which a screen reader
    // speaks as the focus comes to the cell: Orca reads a cell by its text alone.
    TGridCellNameEvent OnGetCurrentCellDescription;

    // The cell under a point in client coordinates, or (-1, -1) when none is.
    void MouseToCell(int X, int Y, int& ACol, int& ARow) const;
    // Where a cell lies in client coordinates, without the grid lines after it.
    TRect CellRect(int ACol, int ARow) const;

    int ColCount() const;
    int RowCount() const;
    int DefaultColWidth() const;
    int DefaultRowHeight() const;
    int GridLineWidth() const;
    TGridOptions Options() const;
    // The current cell.
    int Col() const;
    int Row() const;
    TGridRect Selection() const;
    bool EditorMode() const;

    void Loaded() override;

private:
    // Made first, so that the view is made as the model's client.
    TStringGrid(TComponent* AOwner, std::unique_ptr<TGridModel> model);
    template <class Set>
    static TPropertyInfo ModelProperty(String name, Set set);
    const TGridModel& State() const { return *model_; }
    void MouseDownReceived(const GridPress& press);
    // Keeps a write for the screen reader's news of the cells.
    void NoteWrite(TGridCoord cell);

    std::unique_ptr<TGridModel> model_;
    bool pressing_ = false;          // a press's handler runs: the press tells of its own cell
    std::vector<TGridCoord> written_; // cells written since the screen reader last heard of them
};
