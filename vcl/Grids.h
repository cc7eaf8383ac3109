// The string grid: a board of text cells with a current cell, a selection and an in-cell
// editor.
#pragma once

#include "vcl/Controls.h"

class QKeyEvent;
class QPoint;
class QRect;
class QMouseEvent;
class QPainter;
class TStringGrid;

enum TGridOption { goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect, goEditing };
using TGridOptions = TSet<TGridOption>;

struct TGridRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool Contains(int Col, int Row) const
    {
        return Col >= Left && Col <= Right && Row >= Top && Row <= Bottom;
    }
    bool operator==(const TGridRect&) const = default;
};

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

class TStringGrid : public TWinControl {
public:
    explicit TStringGrid(TComponent* AOwner);
    static const TComponentClass Class;
    const TComponentClass& ClassType() const override { return Class; }

    TGridCells Cells{this};
    String GetCell(int Col, int Row) const;
    // Throws std::out_of_range for a cell that is not on the grid.
    void SetCell(int Col, int Row, std::string_view text);

    // Fires on every press in the client area outside the open editor, after the grid's own
    // handling of it.
    TMouseEvent OnMouseDown;

    // The cell under a point in client coordinates, or (-1, -1) when none is.
    void MouseToCell(int X, int Y, int& ACol, int& ARow) const;
    // Where a cell lies in client coordinates, without the grid lines after it.
    TRect CellRect(int ACol, int ARow) const;

    int ColCount() const { return colCount_; }
    int RowCount() const { return rowCount_; }
    int DefaultColWidth() const { return colWidth_; }
    int DefaultRowHeight() const { return rowHeight_; }
    int GridLineWidth() const { return lineWidth_; }
    TGridOptions Options() const { return options_; }
    // The current cell.
    int Col() const { return col_; }
    int Row() const { return row_; }
    TGridRect Selection() const;
    bool EditorMode() const { return editorOpen_; }

    void Loaded() override;

private:
    // The grid's widget: Qt's events become the calls below.
    class TView;
    // What a description can set; its setters reach the private settings.
    static std::vector<TPropertyInfo> DescribedProperties();

    TView* View() const;
    int VertLineWidth() const;
    int HorzLineWidth() const;
    // From one column's (row's) left (top) edge to the next one's: the cell and its line.
    int ColumnPitch() const;
    int RowPitch() const;
    int CellIndex(int Col, int Row) const;
    void ResizeCells();
    // Writes a cell without keeping the write for the screen reader's news.
    void WriteCell(int Col, int Row, std::string_view text);
    void CellTextChanged(int Col, int Row);
    // Keeps a write for the screen reader's news of the cells.
    void NoteWrite(int index);
    // The grid took the keyboard focus, by a press on it or otherwise.
    void FocusEntered(bool byPress);

    // The pointer's position in client coordinates, in whole logical pixels.
    QPoint PointerInClient(const QMouseEvent& event) const;
    void MousePress(const QMouseEvent& event, bool isDouble);
    void MouseMove(const QMouseEvent& event);
    void MouseRelease(const QMouseEvent& event);
    bool KeyPress(const QKeyEvent& event);
    // The keys that move the current cell, and those that open the editor.
    bool MoveKeyPress(const QKeyEvent& event);
    bool EditKeyPress(const QKeyEvent& event);
    bool EditorKeyPress(const QKeyEvent& event);
    void EditorTextEdited(const String& text);
    // Paints the cells that meet the dirty rectangle, in client coordinates.
    void Paint(QPainter& painter, const QRect& dirty) const;
    // Schedules a repaint of a block of cells with the lines around them.
    void UpdateCells(const TGridRect& cells);

    void MoveCurrent(int Col, int Row);
    void OpenEditor(const String& text);
    void CloseEditor();

    int colCount_ = 5, rowCount_ = 5, fixedCols_ = 1, fixedRows_ = 1;
    int colWidth_ = 64, rowHeight_ = 24, lineWidth_ = 1;
    TGridOptions options_{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect};
    std::vector<String> cells_;
    int col_ = 0, row_ = 0;             // the current cell
    int anchorCol_ = 0, anchorRow_ = 0; // the other corner of the selection
    bool selecting_ = false;            // a left drag is extending the selection
    bool editorOpen_ = false;
    bool pressing_ = false;       // a press is being handled: it tells of its cell itself
    std::vector<int> written_;    // cells written since the screen reader last heard of them
    bool boardIntroduced_ = false; // a screen reader has heard of the board taking the focus
};
