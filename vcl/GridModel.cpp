/*
 * Keeps a grid's cell texts, current cell, selection and editor state, and records changes for the
 * registered clients. Public operations that record changes hold an Operation, so nested calls
 * gather in one record, and the clients are told when the outermost one ends. A press, a drag and
 * the editor share one state, so starting or leaving one goes through a test of it. Cells lie row
 * by row in one vector whose size must match the column and row counts.
 */
#include "vcl/GridModel.h"

#include <algorithm>
#include <utility>

bool TGridChanges::Has(TGridEvent event) const
{
    return std::find(Events.begin(), Events.end(), event) != Events.end();
}

// The count is back at zero before the clients are told. An operation that a client runs from its
// callback is therefore outermost itself, and tells its own changes before the first telling goes
// on.
class TGridModel::Operation {
public:
    explicit Operation(TGridModel& model) : model_(model) { ++model_.operations_; }
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;
    ~Operation()
    {
        if (--model_.operations_ == 0)
            model_.TellClients();
    }

private:
    TGridModel& model_;
};

TGridModel::TGridModel()
{
    cells_.resize(static_cast<std::size_t>(colCount_) * static_cast<std::size_t>(rowCount_));
}

// The address is kept, so the client has to stay in place until it unregisters. One registered
// twice is told twice, and UnregisterClient removes both entries. Changes kept while there was no
// client reach the first one when the next operation ends.
void TGridModel::RegisterClient(const TGridModelClient& client) const
{
    clients_.List.push_back(&client);
}

void TGridModel::UnregisterClient(const TGridModelClient& client) const
{
    std::erase(clients_.List, &client);
}

void TGridModel::TellClients()
{
    if (clients_.List.empty())
        return;
    // Taken before anyone is told, so that operations run by a client fill a fresh record and
    // nothing is told twice.
    const TGridChanges changes = TakeChanges();
    // A client told may register another (an accessible object made as it is asked for) or
    // unregister one: each is told only while it is registered.
    const std::vector<const TGridModelClient*> told = clients_.List;
    const auto registered = [&](const TGridModelClient* client) {
        return std::find(clients_.List.begin(), clients_.List.end(), client) != clients_.List.end();
    };
    const auto each = [&](auto reaction, const auto& change) {
        for (const TGridModelClient* client : told)
            if (registered(client) && client->*reaction)
                (client->*reaction)(change);
    };
    for (const TGridRect& cells : changes.Repaint)
        each(&TGridModelClient::CellsToRepaint, cells);
    for (const TGridCoord cell : changes.Texts)
        each(&TGridModelClient::CellTextChanged, cell);
    for (const TGridEvent event : changes.Events)
        each(&TGridModelClient::EventHappened, event);
}

void TGridModel::SetSize(int colCount, int rowCount)
{
    const Operation operation(*this);
    CloseEditor();
    EndDrag();
    // Compared before the counts are overwritten; SetSize with the same counts still empties the
    // cells but records no SizeChanged.
    const bool resized = colCount != colCount_ || rowCount != rowCount_;
    colCount_ = colCount;
    rowCount_ = rowCount;
    cells_.assign(static_cast<std::size_t>(colCount_) * static_cast<std::size_t>(rowCount_), String());
    current_ = anchor_ = {0, 0};
    if (resized)
        changes_.Events.push_back(TGridEvent::SizeChanged);
}

// The step from one column's left edge to the next: 64 + 1 = 65 with the default sizes and
// goVertLine, 64 without it.
int TGridModel::ColumnPitch() const
{
    return DefaultColWidth + (Options.Contains(goVertLine) ? GridLineWidth : 0);
}

int TGridModel::RowPitch() const
{
    return DefaultRowHeight + (Options.Contains(goHorzLine) ? GridLineWidth : 0);
}

// The last column's line is not counted: five default columns give 5 * 65 - 1 = 324.
int TGridModel::ContentWidth() const
{
    return colCount_ * ColumnPitch() - (Options.Contains(goVertLine) ? GridLineWidth : 0);
}

int TGridModel::ContentHeight() const
{
    return rowCount_ * RowPitch() - (Options.Contains(goHorzLine) ? GridLineWidth : 0);
}

TRect TGridModel::CellBounds(int Col, int Row) const
{
    const int left = Col * ColumnPitch();
    const int top = Row * RowPitch();
    return {left, top, left + DefaultColWidth, top + DefaultRowHeight};
}

TGridCoord TGridModel::CellAt(int X, int Y, int clientWidth, int clientHeight) const
{
    const int pitchX = ColumnPitch();
    const int pitchY = RowPitch();
    // Negative points are refused before the division, which rounds toward zero and would put -3
    // in column 0. With a pitch of 65, X = 64 is the line after column 0 and gives 0, while 65
    // gives 1.
    if (X < 0 || Y < 0 || X >= colCount_ * pitchX || Y >= rowCount_ * pitchY || X >= clientWidth
        || Y >= clientHeight)
        return {};
    return {X / pitchX, Y / pitchY};
}

// Needs at least one column and one row, or the clamp's upper bound falls below its lower one.
// With five columns of pitch 65, X = 400 gives 6, clamped to 4.
TGridCoord TGridModel::NearestCell(int X, int Y) const
{
    return {std::clamp(X / ColumnPitch(), 0, colCount_ - 1), std::clamp(Y / RowPitch(), 0, rowCount_ - 1)};
}

int TGridModel::Index(int Col, int Row) const
{
    if (Col < 0 || Col >= colCount_ || Row < 0 || Row >= rowCount_)
        throw std::out_of_range("cell (" + std::to_string(Col) + ", " + std::to_string(Row)
                                + ") is not on the grid");
    // With five columns, cell (2, 1) is at 1 * 5 + 2 = 7.
    return Row * colCount_ + Col;
}

const String& TGridModel::Cell(int Col, int Row) const
{
    return cells_[static_cast<std::size_t>(Index(Col, Row))];
}

void TGridModel::Write(int Col, int Row, std::string_view text)
{
    const Operation operation(*this);
    const String& before = Cell(Col, Row);
    if (before == text)
        return;
    WriteCell(Col, Row, text);
    // An editor whose opening is not told yet shows the cell's text when it is.
    if (EditorOpen() && !pressOpenedEditor_ && IsCurrent(Col, Row))
        changes_.Events.push_back(TGridEvent::EditorTextReplaced);
}

// Tells no EditorTextReplaced, so text coming from the editor is not sent back to it; Write adds
// that event for the program's writes. It holds no Operation, so its callers must.
void TGridModel::WriteCell(int Col, int Row, std::string_view text)
{
    String& cell = cells_[static_cast<std::size_t>(Index(Col, Row))];
    if (cell == text)
        return;
    cell = text;
    RepaintCell({Col, Row});
    const TGridCoord written{Col, Row};
    if (std::find(changes_.Texts.begin(), changes_.Texts.end(), written) == changes_.Texts.end())
        changes_.Texts.push_back(written);
}

// The current cell and the anchor may be any two opposite corners: current (3, 1) with anchor (1,
// 2) gives columns 1 to 3, rows 1 to 2.
TGridRect TGridModel::SelectedBlock() const
{
    return {std::min(current_.Col, anchor_.Col), std::min(current_.Row, anchor_.Row),
            std::max(current_.Col, anchor_.Col), std::max(current_.Row, anchor_.Row)};
}

void TGridModel::MoveCurrent(int Col, int Row)
{
    const Operation operation(*this);
    PlaceCurrent(Col, Row);
    changes_.Events.push_back(TGridEvent::CurrentMoved);
}

void TGridModel::PlaceCurrent(int Col, int Row)
{
    Index(Col, Row); // throws for a cell off the grid
    // The editor works on the current cell only: moving away closes it.
    CloseEditor();
    // Both blocks are recorded, since cells that leave the selection change their look as well as
    // those that enter it.
    Repaint(SelectedBlock());
    current_ = anchor_ = {Col, Row};
    Repaint(SelectedBlock());
}

void TGridModel::Move(TGridMove move)
{
    const Operation operation(*this);
    // A key that would leave the grid keeps the current cell where it is, and tells nothing.
    const TGridCoord target = MoveTarget(move);
    // Without this test a key pressed at the edge would close the editor and shrink the selection
    // to the current cell.
    if (target != current_)
        MoveCurrent(target.Col, target.Row);
}

TGridCoord TGridModel::MoveTarget(TGridMove move) const
{
    const int lastCol = colCount_ - 1, lastRow = rowCount_ - 1;
    const auto [col, row] = current_;
    switch (move) {
    case TGridMove::Left:
        return {std::max(col - 1, 0), row};
    case TGridMove::Right:
        return {std::min(col + 1, lastCol), row};
    case TGridMove::Up:
        return {col, std::max(row - 1, 0)};
    case TGridMove::Down:
        return {col, std::min(row + 1, lastRow)};
    case TGridMove::RowStart:
        return {0, row};
    case TGridMove::RowEnd:
        return {lastCol, row};
    case TGridMove::GridStart:
        return {0, 0};
    case TGridMove::GridEnd:
        return {lastCol, lastRow};
    case TGridMove::ColumnTop:
        return {col, 0};
    case TGridMove::ColumnBottom:
        return {col, lastRow};
    }
    return current_;
}

// Starts from Browsing only, so it cannot replace an open editor's state and skip CloseEditor.
void TGridModel::StartDrag()
{
    if (state_ == TGridState::Browsing && Options.Contains(goRangeSelect))
        state_ = TGridState::Dragging;
}

void TGridModel::EndDrag()
{
    if (Dragging())
        state_ = TGridState::Browsing;
}

// Moves the anchor while the current cell stays. The cell is not checked here, so pass one on the
// grid, such as NearestCell returns.
void TGridModel::DragTo(TGridCoord cell)
{
    const Operation operation(*this);
    if (!Dragging() || cell == anchor_)
        return;
    Repaint(SelectedBlock());
    anchor_ = cell;
    Repaint(SelectedBlock());
}

void TGridModel::OpenEditor(std::string_view text)
{
    const Operation operation(*this);
    if (EditorOpen())
        return;
    // The user's own edit: the cell takes the text the editor starts with.
    WriteCell(current_.Col, current_.Row, text);
    state_ = TGridState::Editing;
    changes_.Events.push_back(TGridEvent::EditorOpened);
}

void TGridModel::CloseEditor()
{
    const Operation operation(*this);
    if (!EditorOpen())
        return;
    state_ = TGridState::Browsing;
    // An opening that was never told needs no closing.
    if (!std::exchange(pressOpenedEditor_, false))
        changes_.Events.push_back(TGridEvent::EditorClosed);
    RepaintCell(current_);
}

void TGridModel::EditorEdited(std::string_view text)
{
    const Operation operation(*this);
    if (EditorOpen())
        WriteCell(current_.Col, current_.Row, text);
}

void TGridModel::Press(TGridCoord cell, bool leftButton, bool isDouble)
{
    const Operation operation(*this);
    BeginPress(cell, leftButton, isDouble);
    EndPress();
}

void TGridModel::BeginPress(TGridCoord cell, bool leftButton, bool isDouble)
{
    const Operation operation(*this);
    // Read before CloseEditor resets it: a press on the cell being edited closes the editor and
    // must not open it again at once.
    const bool wasEditing = EditorOpen();
    CloseEditor();
    if (!leftButton || !cell.Valid())
        return;
    if (IsCurrent(cell.Col, cell.Row) && !wasEditing && !isDouble && Options.Contains(goEditing)) {
        // The editor starts with the cell's own text, so the cell does not change.
        state_ = TGridState::Editing;
        // While this is set, Write leaves out EditorTextReplaced and CloseEditor leaves out
        // EditorClosed, because the clients have not heard of the editor yet.
        pressOpenedEditor_ = true;
    } else {
        PlaceCurrent(cell.Col, cell.Row);
        pressMovedCurrent_ = true;
        StartDrag();
    }
}

// If the editor was closed since BeginPress, CloseEditor has cleared the flag and no opening is
// told.
void TGridModel::EndPress()
{
    const Operation operation(*this);
    if (std::exchange(pressMovedCurrent_, false))
        changes_.Events.push_back(TGridEvent::CurrentMoved);
    if (std::exchange(pressOpenedEditor_, false))
        changes_.Events.push_back(TGridEvent::EditorOpened);
}

TGridChanges TGridModel::TakeChanges()
{
    return std::exchange(changes_, {});
}
