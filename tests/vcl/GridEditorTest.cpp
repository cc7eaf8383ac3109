// The grid's in-cell editor: what opens and closes it, and how its text reaches the cell.
#include "tests/support/UserInput.h"
#include "tests/vcl/TestForm.h"

#include <functional>

namespace {

using namespace user_input;

// One row: what the user does, and the state of the grid afterwards. The steps are functions of
// the grid because the table is built when the tests are registered, before any form exists.
struct EditorCase {
    const char* Name;
    std::function<void(TStringGrid*)> Steps; // run with cell (0, 0) current and holding "ab"
    bool EditorOpen;
    int Col, Row; // the current cell afterwards
    String Text;  // its text
};

class GridEditor : public TestFormFixture, public testing::WithParamInterface<EditorCase> {};

TEST_P(GridEditor, OpensClosesAndWritesAsTheUserTypes)
{
    const EditorCase& c = GetParam();
    Grid()->Cells[0][0] = "ab";
    // Focus is set directly and not with a click: a left press on the current cell would open the
    // editor before the steps begin.
    WidgetOf(Grid())->setFocus();
    c.Steps(Grid());
    EXPECT_EQ(Grid()->EditorMode(), c.EditorOpen);
    EXPECT_EQ(Grid()->Col(), c.Col);
    EXPECT_EQ(Grid()->Row(), c.Row);
    // Read from the cell expected to be current, so in the rows that move away an empty text shows
    // that "ab" was not carried along.
    EXPECT_EQ(String(Grid()->Cells[c.Col][c.Row]), c.Text);
}

// The rows fall into pairs worth keeping apart: F2 and Enter open the editor with the cell's text,
// while a printable key or Backspace opens it with the text replaced, "ř" or nothing instead of
// "ab".
INSTANTIATE_TEST_SUITE_P(
    Grid, GridEditor,
    testing::Values(
        EditorCase{"F2KeepsTheText", [](TStringGrid* g) { Key(g, Qt::Key_F2); }, true, 0, 0, "ab"},
        EditorCase{"TypingIsWrittenAtOnce",
                   [](TStringGrid* g) {
                       // F2 leaves the caret behind the text, so the letter is added and gives
                       // "abč". The editor is still open when the cell is read, which shows that
                       // the cell does not wait for it to close.
                       Key(g, Qt::Key_F2);
                       Type(g, QStringLiteral("č"));
                   },
                   true, 0, 0, "abč"},
        EditorCase{"EnterOpens", [](TStringGrid* g) { Key(g, Qt::Key_Return); }, true, 0, 0, "ab"},
        EditorCase{"EnterAgainCloses",
                   [](TStringGrid* g) {
                       Key(g, Qt::Key_Return);
                       Key(g, Qt::Key_Return);
                   },
                   false, 0, 0, "ab"},
        // The keypad's keys but its digits are a screen reader's, which Qt gives the program
        // when the screen reader answers late.
        EditorCase{"KeypadEnterOpensNone", [](TStringGrid* g) { Key(g, Qt::Key_Enter, Qt::KeypadModifier); }, false,
                   0, 0, "ab"},
        EditorCase{"KeypadSlashTypesNothing", [](TStringGrid* g) { Key(g, Qt::Key_Slash, Qt::KeypadModifier); },
                   false, 0, 0, "ab"},
        EditorCase{"KeypadDigitReplaces", [](TStringGrid* g) { Key(g, Qt::Key_7, Qt::KeypadModifier); }, true, 0, 0,
                   "7"},
        EditorCase{"PrintableReplaces", [](TStringGrid* g) { Type(g, QStringLiteral("ř")); }, true, 0, 0, "ř"},
        EditorCase{"BackspaceEmpties", [](TStringGrid* g) { Key(g, Qt::Key_Backspace); }, true, 0, 0, ""},
        EditorCase{"EscapeCloses",
                   [](TStringGrid* g) {
                       Key(g, Qt::Key_F2);
                       Key(g, Qt::Key_Escape);
                   },
                   false, 0, 0, "ab"},
        EditorCase{"ArrowsMoveTheCurrentCell",
                   [](TStringGrid* g) {
                       // From (0, 0) the keys lead to (1, 0), (2, 0), (2, 1) and back to (1, 1).
                       Key(g, Qt::Key_Right);
                       Key(g, Qt::Key_Right);
                       Key(g, Qt::Key_Down);
                       Key(g, Qt::Key_Left);
                   },
                   false, 1, 1, ""},
        EditorCase{"ArrowsStopAtTheEdge", [](TStringGrid* g) { Key(g, Qt::Key_Up); Key(g, Qt::Key_Left); },
                   false, 0, 0, "ab"},
        EditorCase{"DownLeavesTheEditor",
                   [](TStringGrid* g) {
                       // Down is not kept by the open editor: it closes it and moves the current
                       // cell, and the new cell's editor stays shut.
                       Key(g, Qt::Key_F2);
                       Key(g, Qt::Key_Down);
                   },
                   false, 0, 1, ""},
        EditorCase{"LeftPressOnTheCurrentCellOpens",
                   [](TStringGrid* g) { Click(g, CellCentre(g, 0, 0)); }, true, 0, 0, "ab"},
        EditorCase{"LeftPressOnAnotherCellCloses",
                   [](TStringGrid* g) {
                       // The press that closes the editor also makes (4, 4) current, but does not
                       // open an editor there; that takes a press on a cell that is current
                       // already.
                       Key(g, Qt::Key_F2);
                       Click(g, CellCentre(g, 4, 4));
                   },
                   false, 4, 4, ""},
        EditorCase{"RightPressOnTheCurrentCellDoesNotOpen",
                   [](TStringGrid* g) { Click(g, CellCentre(g, 0, 0), Qt::RightButton); }, false, 0, 0, "ab"}),
    [](const testing::TestParamInfo<EditorCase>& row) { return String(row.param.Name); });

// The start, (5, 6), lies away from all edges and has different column and row numbers, so a key
// that moves the wrong one of the two shows.
struct KeyCase {
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    int Col, Row; // the current cell afterwards, from cell (5, 6)
};

class GridKeys : public TestFormFixture, public testing::WithParamInterface<KeyCase> {};

TEST_P(GridKeys, MoveTheCurrentCellAndWriteNothing)
{
    const KeyCase& c = GetParam();
    // The current cell is (0, 0) at first, so this press only moves it to (5, 6) and leaves the
    // editor closed.
    Click(Grid(), CellCentre(Grid(), 5, 6));
    Key(Grid(), c.Key, c.Modifiers);
    EXPECT_EQ(Grid()->Col(), c.Col);
    EXPECT_EQ(Grid()->Row(), c.Row);
    EXPECT_FALSE(Grid()->EditorMode());
    // All 225 cells are looked at, since a key taken for typing could have written into the old
    // cell as well as the new one.
    for (int Row = 0; Row < 15; ++Row)
        for (int Col = 0; Col < 15; ++Col)
            EXPECT_EQ(String(Grid()->Cells[Col][Row]), "") << Col << "," << Row;
}

// Page Up and Page Down go to the first and last row, as the grid is shown whole. The last row has
// End with the keypad modifier, which moves just as the plain key does, unlike the keypad's Enter
// and slash in the table above.
INSTANTIATE_TEST_SUITE_P(Grid, GridKeys,
                         testing::Values(KeyCase{Qt::Key_Home, {}, 0, 6}, KeyCase{Qt::Key_End, {}, 14, 6},
                                         KeyCase{Qt::Key_Home, Qt::ControlModifier, 0, 0},
                                         KeyCase{Qt::Key_End, Qt::ControlModifier, 14, 14},
                                         KeyCase{Qt::Key_PageUp, {}, 5, 0}, KeyCase{Qt::Key_PageDown, {}, 5, 14},
                                         KeyCase{Qt::Key_End, Qt::KeypadModifier, 14, 6}));

using GridEditing = TestFormFixture;

TEST_F(GridEditing, WritingTheEditedCellUpdatesTheEditor)
{
    WidgetOf(Grid())->setFocus();
    Key(Grid(), Qt::Key_F2);
    Type(Grid(), QStringLiteral("ab"));
    // This is the program's write, past the open editor. The editor must take over the empty text:
    // if it kept "ab", the next letter would make the cell "abc".
    Grid()->Cells[0][0] = "";
    EXPECT_TRUE(Grid()->EditorMode());
    Type(Grid(), QStringLiteral("c"));
    EXPECT_EQ(String(Grid()->Cells[0][0]), "c");
}

TEST_F(GridEditing, HomeAndEndMoveInTheTextAndKeysTheEditorLeavesCloseIt)
{
    Grid()->Cells[3][2] = "ab";
    Click(Grid(), CellCentre(Grid(), 3, 2));
    Key(Grid(), Qt::Key_F2);
    // With the editor open, Home belongs to the text: the caret goes before "ab" and x gives
    // "xab", then End and y give "xaby". With the editor closed it would have moved the current
    // cell to column 0.
    Key(Grid(), Qt::Key_Home);
    Type(Grid(), QStringLiteral("x"));
    Key(Grid(), Qt::Key_End);
    Type(Grid(), QStringLiteral("y"));
    EXPECT_TRUE(Grid()->EditorMode());
    EXPECT_EQ(Grid()->Col(), 3);
    EXPECT_EQ(Grid()->Row(), 2);
    EXPECT_EQ(String(Grid()->Cells[3][2]), "xaby");

    // The line edit does not take Page Down: the grid moves, and the editor must not stay behind.
    Key(Grid(), Qt::Key_PageDown);
    // With the old editor gone, the letter opens a new one on (3, 14). Had it stayed, the letter
    // would have landed in (3, 2).
    Type(Grid(), QStringLiteral("z"));
    EXPECT_EQ(Grid()->Row(), 14);
    EXPECT_EQ(String(Grid()->Cells[3][2]), "xaby");
    EXPECT_EQ(String(Grid()->Cells[3][14]), "z");
}

} // namespace
