// The cell editor's life in the real window, driven by keys, presses and focus changes from
// code: whatever ends editing, no editor stays on the board, the screen shows what the cells
// hold, and the next press on the cell that was edited marks it and passes the turn.
#include "tests/ui/BoardOnScreen.h"
#include "tests/ui/MainWindowFixture.h"

#include <functional>
#include <ostream>
#include <vector>

namespace {

using namespace user_input;

struct Step {
    const char* Name;
    std::function<void()> Do;
};

Step KeyStep(const char* name, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    return {name, [=] { Key(Form2->StringGrid1, key, modifiers); }};
}

Step TypeStep(const char* letter)
{
    return {letter, [=] { Type(Form2->StringGrid1, QString::fromUtf8(letter)); }};
}

const Step BackSpace = KeyStep("BackSpace", Qt::Key_Backspace);
const Step F2 = KeyStep("F2", Qt::Key_F2);
const Step Escape = KeyStep("Escape", Qt::Key_Escape);
const Step Enter = KeyStep("Enter", Qt::Key_Return);
const Step Tab = KeyStep("Tab", Qt::Key_Tab);
const Step BackTab = KeyStep("Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier);
const Step Right = KeyStep("Right", Qt::Key_Right);
const Step ClickBorder{"click on the border",
                       [] { Click(Form2->StringGrid1, InWindow(Form2->StringGrid1, -1, 40)); }};
const Step ClickFirstCell{"click 0,0", [] { Click(Form2->StringGrid1, CellCentre(Form2->StringGrid1, 0, 0)); }};
const Step ClickNewGame{"click Nová hra", [] { Click(Form2->Button1, CentreOf(Form2->Button1)); }};
const Step FocusGridFromCode{"the grid takes the focus from code", [] { WidgetOf(Form2->StringGrid1)->setFocus(); }};

struct EditorCase {
    const char* Name;
    std::vector<Step> Steps;
};

void PrintTo(const EditorCase& c, std::ostream* out)
{
    *out << c.Name;
}

class EditorLife : public MainWindow, public testing::WithParamInterface<EditorCase> {};

TEST_P(EditorLife, LeavesTheBoardShowingItsCellsAndTheCellPlayable)
{
    std::string done;
    for (const Step& step : GetParam().Steps) {
        step.Do();
        done += std::string(done.empty() ? "" : ", ") + step.Name;
    }
    EXPECT_EQ(board_on_screen::Disagreement(Grid()), "") << "after " << done;

    // Whatever editing is left ends with Escape; the press then plays the first cell, which
    // takes the mover's mark unless a press of the steps marked it already.
    Key(Grid(), Qt::Key_Escape);
    const int32_t player = Game.PlayerToMove;
    const int32_t mark = Game.Board[0][0] != EmptyCell ? Game.Board[0][0] : player;
    PressCell(0, 0);
    EXPECT_EQ(Game.Board[0][0], mark) << "after " << done;
    EXPECT_EQ(CellText(0, 0), MarkText(mark));
    EXPECT_NE(Game.PlayerToMove, player) << "the press did not pass the turn";
    EXPECT_EQ(board_on_screen::Disagreement(Grid()), "");
}

INSTANTIATE_TEST_SUITE_P(
    Window, EditorLife,
    testing::Values(EditorCase{"BackSpaceF2Escape", {BackSpace, F2, Escape}},
                    EditorCase{"LetterF2", {TypeStep("a"), F2}},
                    EditorCase{"LetterThreeBackTabsLetter", {TypeStep("a"), BackTab, BackTab, BackTab, TypeStep("b")}},
                    EditorCase{"LetterBorderPressEnter", {TypeStep("a"), ClickBorder, Enter}},
                    EditorCase{"LetterTabBackSpaceNewGame",
                               {TypeStep("a"), Tab, BackSpace, ClickNewGame, Escape, ClickFirstCell, Enter}},
                    EditorCase{"F2FocusFromCodeLetterEnter", {F2, FocusGridFromCode, TypeStep("x"), Enter, Right, Right}}),
    [](const testing::TestParamInfo<EditorCase>& row) { return std::string(row.param.Name); });

TEST_F(MainWindow, TypingAfterTheGridTookTheFocusFromTheEditorShowsTheText)
{
    Key(Grid(), Qt::Key_F2);
    WidgetOf(Grid())->setFocus();
    EXPECT_FALSE(Grid()->EditorMode()) << "the editor kept editing without the focus";
    Type(Grid(), "x");
    Key(Grid(), Qt::Key_Return);
    Key(Grid(), Qt::Key_Right);
    Key(Grid(), Qt::Key_Right);
    EXPECT_EQ(CellText(0, 0), "x");
    EXPECT_EQ(board_on_screen::Disagreement(Grid()), "");
}

} // namespace
