// The grid without a window: where points fall, how the current cell moves, what a press does
// to it and to the editor, and what each operation reports as changed.
#include "tests/support/BoardGeometry.h"
#include "vcl/GridModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

// GoogleTest finds PrintTo through the namespace of the argument's type, so this one stands
// outside the unnamed namespace below. Without it a failed comparison would show a cell as raw
// bytes.
void PrintTo(const TGridCoord& cell, std::ostream* out)
{
    *out << "(" << cell.Col << ", " << cell.Row << ")";
}

namespace {

// A row of a table of cases prints as its name.
template <class Row>
    requires requires(const Row& row) { row.Name; }
// Constrained to types with a Name, so it serves the tables of named cases here and leaves the
// others, such as PointCase, to a PrintTo of their own.
void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.Name;
}

// The board as the game's window has it.
TGridModel Board()
{
    TGridModel model;
    model.SetSize(board::Cells, board::Cells);
    model.FixedCols = model.FixedRows = 0;
    model.DefaultColWidth = model.DefaultRowHeight = board::CellSize;
    model.GridLineWidth = board::LineWidth;
    model.Options = {goVertLine, goHorzLine, goRangeSelect, goEditing};
    // Drops whatever the set-up has recorded, so that a test's first TakeChanges tells of its own
    // operations alone.
    model.TakeChanges();
    return model;
}

// A point in pixels and the cell expected under it; an empty {} as the cell stands for no cell,
// which is not the same as (0, 0).
struct PointCase {
    int X, Y;
    TGridCoord Cell;
};

void PrintTo(const PointCase& c, std::ostream* out)
{
    *out << c.X << ", " << c.Y;
}

class GridModelPoint : public testing::TestWithParam<PointCase> {};

TEST_P(GridModelPoint, FallsOnTheCellWhoseLinesFollowIt)
{
    const PointCase& c = GetParam();
    // Both client sides are the full size of the board, so here it is the cells that end, not the
    // client area.
    EXPECT_EQ(Board().CellAt(c.X, c.Y, board::ClientSize, board::ClientSize), c.Cell) << "at " << c.X << ", " << c.Y;
}

// A cell and the line after it take 19 pixels together, and a point on the line counts for the
// cell before it: 18 / 19 gives column 0, 19 / 19 column 1 and 284 / 19 column 14. 285 would be
// column 15, which the board lacks. The rows with -1 guard against plain integer division, which
// would round -1 / 19 to column 0.
INSTANTIATE_TEST_SUITE_P(GridModel, GridModelPoint,
                         testing::Values(PointCase{0, 0, {0, 0}}, PointCase{16, 16, {0, 0}},
                                         PointCase{18, 0, {0, 0}},  // the line after column 0
                                         PointCase{19, 0, {1, 0}}, PointCase{284, 284, {14, 14}},
                                         PointCase{285, 0, {}}, PointCase{0, 285, {}},
                                         PointCase{-1, 0, {}}, PointCase{0, -1, {}}));

TEST(GridModel, APointOutsideASmallerClientAreaIsOnNoCell)
{
    // Column 10 covers the pixels 190 to 208, but the client area is 200 wide, so its last visible
    // pixel is 199. The same column is thus hit at 199 and missed at 200.
    EXPECT_EQ(Board().CellAt(200, 10, 200, 285), TGridCoord{});
    EXPECT_EQ(Board().CellAt(199, 10, 200, 285), (TGridCoord{10, 0}));
}

TEST(GridModel, TheNearestCellOfAPointPastTheEdgesIsOnTheEdge)
{
    // Unlike CellAt this gives a cell for points outside as well, by holding each coordinate
    // within 0 to 14 on its own: -40 becomes column 0 and 500 row 14.
    EXPECT_EQ(Board().NearestCell(-40, 500), (TGridCoord{0, 14}));
    EXPECT_EQ(Board().NearestCell(500, -3), (TGridCoord{14, 0}));
}

struct MoveCase {
    const char* Name;
    TGridCoord From;
    TGridMove Move;
    TGridCoord To;
};

class GridModelMove : public testing::TestWithParam<MoveCase> {};

TEST_P(GridModelMove, MovesTheCurrentCellWithinTheGrid)
{
    const MoveCase& c = GetParam();
    TGridModel model = Board();
    // Sets the starting cell through the model itself, so the selection starts as that one cell.
    model.MoveCurrent(c.From.Col, c.From.Row);
    model.Move(c.Move);
    EXPECT_EQ(model.Current(), c.To);
    // A move leaves just the new current cell selected; the block's right and bottom are part of
    // it, so one cell has equal corners.
    EXPECT_EQ(model.SelectedBlock(), (TGridRect{c.To.Col, c.To.Row, c.To.Col, c.To.Row}));
}

// Moves stop at the edges and do not wrap: Left from (0, 3) stays there and does not go to the end
// of row 2. RowStart and RowEnd keep the row, ColumnTop and ColumnBottom the column.
INSTANTIATE_TEST_SUITE_P(
    GridModel, GridModelMove,
    testing::Values(MoveCase{"Left", {5, 5}, TGridMove::Left, {4, 5}}, MoveCase{"Down", {5, 5}, TGridMove::Down, {5, 6}},
                    MoveCase{"LeftAtTheEdge", {0, 3}, TGridMove::Left, {0, 3}},
                    MoveCase{"UpAtTheEdge", {3, 0}, TGridMove::Up, {3, 0}},
                    MoveCase{"RightAtTheEdge", {14, 3}, TGridMove::Right, {14, 3}},
                    MoveCase{"RowStart", {5, 5}, TGridMove::RowStart, {0, 5}},
                    MoveCase{"RowEnd", {5, 5}, TGridMove::RowEnd, {14, 5}},
                    MoveCase{"GridStart", {5, 5}, TGridMove::GridStart, {0, 0}},
                    MoveCase{"GridEnd", {5, 5}, TGridMove::GridEnd, {14, 14}},
                    MoveCase{"ColumnTop", {5, 5}, TGridMove::ColumnTop, {5, 0}},
                    MoveCase{"ColumnBottom", {5, 5}, TGridMove::ColumnBottom, {5, 14}}),
    [](const testing::TestParamInfo<MoveCase>& row) { return std::string(row.param.Name); });

TEST(GridModel, APressOnAnotherCellMakesItCurrentAndStartsADrag)
{
    TGridModel model = Board();
    // The two flags say whether it is the left button and whether it is the second press of a
    // double click.
    model.Press({3, 4}, true, false);
    EXPECT_EQ(model.Current(), (TGridCoord{3, 4}));
    EXPECT_FALSE(model.EditorOpen());
    // The drag goes right and up from (3, 4), so the block's corners have to be put in order: left
    // 3, top 2, right 6, bottom 4.
    model.DragTo({6, 2});
    EXPECT_EQ(model.SelectedBlock(), (TGridRect{3, 2, 6, 4}));
    model.EndDrag();
    // Without a press before it a drag must do nothing, so the block stays as the release left it.
    model.DragTo({8, 8});
    EXPECT_EQ(model.SelectedBlock(), (TGridRect{3, 2, 6, 4})) << "a drag ends with its release";
}

TEST(GridModel, APressOnTheCurrentCellOpensTheEditorWithItsText)
{
    TGridModel model = Board();
    model.Write(0, 0, "X");
    // Takes the write out of the record; otherwise it would be among the texts checked below and
    // hide whether the press wrote the cell again.
    model.TakeChanges();
    model.Press({0, 0}, true, false);
    EXPECT_TRUE(model.EditorOpen());
    const TGridChanges changes = model.TakeChanges();
    // The opening is the whole list: the press neither moves the current cell nor reports the
    // editor's text as replaced.
    EXPECT_EQ(changes.Events, (std::vector<TGridEvent>{TGridEvent::EditorOpened}));
    EXPECT_TRUE(changes.Texts.empty()) << "the cell keeps its text";
    EXPECT_EQ(model.Cell(0, 0), "X");
}

struct PressCase {
    const char* Name;
    bool EditorOpen;    // before the press, on the current cell (0, 0)
    TGridCoord Pressed;
    bool Left, Double;
    bool EditorAfter;
    TGridCoord CurrentAfter;
};

class GridModelPress : public testing::TestWithParam<PressCase> {};

TEST_P(GridModelPress, OpensTheEditorOnlyForAFirstLeftPressOnTheCurrentCell)
{
    const PressCase& c = GetParam();
    TGridModel model = Board();
    // Opened with an empty text, which the cell has already, so the rows differ only in whether
    // the editor is open.
    if (c.EditorOpen)
        model.OpenEditor("");
    model.Press(c.Pressed, c.Left, c.Double);
    EXPECT_EQ(model.EditorOpen(), c.EditorAfter);
    EXPECT_EQ(model.Current(), c.CurrentAfter);
}

// A press while the editor is open closes it in all these rows, even one on the edited cell, with
// the right button or on no cell. Only the left button on another cell also moves the current
// cell: the right button at (5, 5) leaves it at (0, 0).
INSTANTIATE_TEST_SUITE_P(
    GridModel, GridModelPress,
    testing::Values(PressCase{"OnTheCurrentCell", false, {0, 0}, true, false, true, {0, 0}},
                    PressCase{"SecondOfADoubleClick", false, {0, 0}, true, true, false, {0, 0}},
                    PressCase{"WhileEditingTheCell", true, {0, 0}, true, false, false, {0, 0}},
                    PressCase{"RightButton", false, {0, 0}, false, false, false, {0, 0}},
                    PressCase{"RightButtonWhileEditing", true, {5, 5}, false, false, false, {0, 0}},
                    PressCase{"OnNoCellWhileEditing", true, {}, true, false, false, {0, 0}},
                    PressCase{"OnAnotherCellWhileEditing", true, {5, 5}, true, false, false, {5, 5}}),
    [](const testing::TestParamInfo<PressCase>& row) { return std::string(row.param.Name); });

TEST(GridModel, WritesAreReportedOncePerChangedCell)
{
    TGridModel model = Board();
    // Two writes of one cell make one entry, as a client reads the text afterwards and needs just
    // the place. Writing the text that a cell already has makes none.
    model.Write(2, 3, "X");
    model.Write(2, 3, "O");
    model.Write(4, 4, ""); // already empty
    const TGridChanges changes = model.TakeChanges();
    EXPECT_EQ(changes.Texts, (std::vector<TGridCoord>{{2, 3}}));
    EXPECT_TRUE(changes.Events.empty());
    // TakeChanges hands the record over and leaves it empty, so a second call finds nothing.
    EXPECT_TRUE(model.TakeChanges().Texts.empty()) << "taken changes are gone";
}

TEST(GridModel, TheProgramsWriteOfTheEditedCellReplacesTheEditorsText)
{
    TGridModel model = Board();
    model.OpenEditor("a");
    model.TakeChanges();
    // The editor is on (0, 0), the current cell, so a write to (1, 1) does not concern it. The
    // write to (0, 0) does, and the event is how a view learns that the text it shows is out of
    // date.
    model.Write(1, 1, "X");
    EXPECT_FALSE(model.TakeChanges().Has(TGridEvent::EditorTextReplaced));
    model.Write(0, 0, "O");
    EXPECT_TRUE(model.TakeChanges().Has(TGridEvent::EditorTextReplaced));
}

TEST(GridModel, TypingReachesTheCellOnlyWhileTheEditorIsOpen)
{
    TGridModel model = Board();
    // Text that comes while no editor is open is dropped without an error.
    model.EditorEdited("zz");
    EXPECT_EQ(model.Cell(0, 0), "");
    model.OpenEditor("");
    model.EditorEdited("ab");
    EXPECT_EQ(model.Cell(0, 0), "ab");
    model.Move(TGridMove::Right);
    EXPECT_FALSE(model.EditorOpen()) << "moving away closes the editor";
    // Text can still arrive after a move has closed the editor. It must reach neither the cell
    // that was edited nor the one that is current now, hence the two checks.
    model.EditorEdited("cd");
    EXPECT_EQ(model.Cell(0, 0), "ab");
    EXPECT_EQ(model.Cell(1, 0), "");
}

TEST(GridModel, AMoveRepaintsTheOldAndTheNewCell)
{
    TGridModel model = Board();
    model.MoveCurrent(7, 8);
    const TGridChanges changes = model.TakeChanges();
    EXPECT_EQ(changes.Events, (std::vector<TGridEvent>{TGridEvent::CurrentMoved}));
    // Two separate one-cell areas, the old cell first, and not one block spanning both, which
    // would repaint the 72 cells between (0, 0) and (7, 8).
    EXPECT_EQ(changes.Repaint, (std::vector<TGridRect>{{0, 0, 0, 0}, {7, 8, 7, 8}}));
}

TEST(GridModel, ACellOffTheGridIsRefused)
{
    TGridModel model = Board();
    // Valid columns are 0 to 14, so 15 is the first one refused. These calls throw and do not pull
    // the cell back to the edge as NearestCell does.
    EXPECT_THROW(model.Cell(15, 0), std::out_of_range);
    EXPECT_THROW(model.Write(0, -1, "X"), std::out_of_range);
    EXPECT_THROW(model.MoveCurrent(-1, 0), std::out_of_range);
}

TEST(GridModel, ANewSizeEmptiesTheCellsAndMakesTheFirstCurrent)
{
    TGridModel model = Board();
    model.Write(3, 3, "X");
    model.MoveCurrent(3, 3);
    // Columns come first, then rows: (3, 1) is the last cell of the new grid, and row 2 is the
    // first that is refused. The old current cell, (3, 3), would lie outside, so it cannot be
    // kept.
    model.SetSize(4, 2);
    EXPECT_EQ(model.Current(), (TGridCoord{0, 0}));
    EXPECT_EQ(model.Cell(3, 1), "");
    EXPECT_THROW(model.Cell(0, 2), std::out_of_range);
}

// The editor's life as the changes tell it: each opening follows a closing, in the order they
// happened, and an editor that is open already is not opened again.
struct EditorLifeCase {
    const char* Name;
    std::function<void(TGridModel&)> Operations;
    std::vector<TGridEvent> Events;
    TGridState StateAfter;
    const char* TextAfter; // of the cell (0, 0)
};

class GridModelEditorLife : public testing::TestWithParam<EditorLifeCase> {};

TEST_P(GridModelEditorLife, ReportsEachOpeningAfterTheClosingBeforeIt)
{
    const EditorLifeCase& c = GetParam();
    TGridModel model = Board();
    c.Operations(model);
    // Taken once after all the operations, so the list shows the order across calls and not just
    // within one.
    const TGridChanges changes = model.TakeChanges();
    EXPECT_EQ(changes.Events, c.Events);
    EXPECT_EQ(model.State(), c.StateAfter);
    EXPECT_EQ(model.Cell(0, 0), c.TextAfter);
}

using E = TGridEvent;
using S = TGridState;
// OpenWhileOpen keeps "a": the second call is ignored, text and all. Closing and opening again is
// told in full, not cancelled out. Opening the editor ends a drag, but a drag does not start while
// the editor is open, so both rows end in Editing. The press elsewhere closes first, then moves,
// and ends in Dragging. NewSizeWhileEditing sets the size the board already has, and still closes
// the editor and empties the cell.
INSTANTIATE_TEST_SUITE_P(
    GridModel, GridModelEditorLife,
    testing::Values(
        EditorLifeCase{"OpenWhileOpen", [](TGridModel& m) { m.OpenEditor("a"); m.OpenEditor(""); },
                       {E::EditorOpened}, S::Editing, "a"},
        EditorLifeCase{"CloseThenOpen", [](TGridModel& m) { m.OpenEditor("a"); m.CloseEditor(); m.OpenEditor("b"); },
                       {E::EditorOpened, E::EditorClosed, E::EditorOpened}, S::Editing, "b"},
        EditorLifeCase{"OpenThenClose", [](TGridModel& m) { m.OpenEditor("a"); m.CloseEditor(); },
                       {E::EditorOpened, E::EditorClosed}, S::Browsing, "a"},
        EditorLifeCase{"CloseWhileClosed", [](TGridModel& m) { m.CloseEditor(); }, {}, S::Browsing, ""},
        EditorLifeCase{"OpenDuringADrag", [](TGridModel& m) { m.Press({0, 1}, true, false); m.MoveCurrent(0, 0); m.StartDrag(); m.OpenEditor("a"); },
                       {E::CurrentMoved, E::CurrentMoved, E::EditorOpened}, S::Editing, "a"},
        EditorLifeCase{"DragWhileEditing", [](TGridModel& m) { m.OpenEditor("a"); m.StartDrag(); },
                       {E::EditorOpened}, S::Editing, "a"},
        EditorLifeCase{"PressElsewhereWhileEditing", [](TGridModel& m) { m.OpenEditor("a"); m.Press({3, 3}, true, false); },
                       {E::EditorOpened, E::EditorClosed, E::CurrentMoved}, S::Dragging, "a"},
        EditorLifeCase{"NewSizeWhileEditing", [](TGridModel& m) { m.OpenEditor("a"); m.SetSize(15, 15); },
                       {E::EditorOpened, E::EditorClosed}, S::Browsing, ""}),
    [](const testing::TestParamInfo<EditorLifeCase>& row) { return std::string(row.param.Name); });

// What a client is told, in order, as text: "repaint 0,0-0,0", "text 1,2", "event 3".
struct ToldClient {
    std::vector<std::string> Told;
    // The functions hold this object's address, so it must stay in place for as long as it is
    // registered; a copy's functions would write into the original's list.
    const TGridModelClient Client{
        .CellsToRepaint = [this](const TGridRect& r) {
            Told.push_back("repaint " + Place(r.Left, r.Top) + "-" + Place(r.Right, r.Bottom));
        },
        .CellTextChanged = [this](TGridCoord cell) { Told.push_back("text " + Place(cell.Col, cell.Row)); },
        .EventHappened = [this](TGridEvent e) { Told.push_back("event " + std::to_string(static_cast<int>(e))); },
    };
    static std::string Place(int Col, int Row) { return std::to_string(Col) + "," + std::to_string(Row); }
};

TEST(GridModelClients, AreToldEachOperationWholeAsItEndsUntilTheyUnregister)
{
    TGridModel model = Board();
    ToldClient view, table;
    model.RegisterClient(view.Client);
    model.RegisterClient(table.Client);
    model.OpenEditor("a");
    // One operation made of two, closing the editor and moving the current cell: its repaints
    // come before its events.
    model.Press({3, 3}, true, false);
    // The press repaints (0, 0) twice, once for the editor that closes and once for the cell that
    // stops being current; the two are not merged. The events follow in the order they happened: 1
    // for the closing, 3 for the move.
    const std::vector<std::string> told = {
        "repaint 0,0-0,0", "text 0,0", "event 0",                                             // opened
        "repaint 0,0-0,0", "repaint 0,0-0,0", "repaint 3,3-3,3", "event 1", "event 3"};   // pressed
    // Both clients get the same list: being told first does not use up the changes for the next
    // one.
    EXPECT_EQ(view.Told, told);
    EXPECT_EQ(table.Told, told);
    EXPECT_TRUE(model.TakeChanges().Repaint.empty()) << "the clients took the changes";

    model.UnregisterClient(table.Client);
    model.Write(1, 2, "O");
    // The write gives the client that is left two more entries, while the other's list keeps its
    // length.
    EXPECT_EQ(view.Told.size(), told.size() + 2);
    EXPECT_EQ(table.Told.size(), told.size()) << "told after it unregistered";
}

// The handler of a press runs between BeginPress and EndPress and writes the pressed cell: the
// editor that the press opened is told after that write, and no replacement of its text before.
TEST(GridModelClients, AreToldOfTheEditorThatAPressOpenedOnlyAtTheEndOfThePress)
{
    TGridModel model = Board();
    ToldClient view;
    model.RegisterClient(view.Client);
    model.BeginPress({0, 0}, true, false);
    // The model's own state changes at once, so a handler that asks finds the editor open; it is
    // the telling that waits.
    EXPECT_TRUE(model.EditorOpen());
    EXPECT_TRUE(view.Told.empty()) << "the opening was told before the handler ran";
    // Stands in for the handler's write. Outside a press, writing the edited cell would report
    // EditorTextReplaced; here no view has been told of the editor yet, so there is no shown text
    // to replace.
    model.Write(0, 0, "X");
    model.EndPress();
    // The repaint and the text come first, so a view that opens its editor on event 0 finds "X" in
    // the cell.
    EXPECT_EQ(view.Told, (std::vector<std::string>{"repaint 0,0-0,0", "text 0,0", "event 0"}));

    // An editor that closed before the press ended was never shown: no opening, no closing.
    model.CloseEditor();
    view.Told.clear();
    model.BeginPress({0, 0}, true, false);
    model.CloseEditor();
    model.EndPress();
    // Inside a press the opening and the closing cancel out and a repaint is all that is left.
    // Outside one, as in the row OpenThenClose above, both are told.
    EXPECT_EQ(view.Told, (std::vector<std::string>{"repaint 0,0-0,0"}));
    EXPECT_FALSE(model.EditorOpen());
}

} // namespace
