// What the grid tells the program for a screen reader: only while one listens; the keys'
// cell, a press with the text its cell had before the handler, and the program's writes
// outside a press once per event, each cell once, in the order first written.
#include "tests/support/UserInput.h"
#include "tests/vcl/ScreenReaderStandIn.h"
#include "tests/vcl/TestForm.h"

#include <QLineEdit>

#include <utility>
#include <vector>

namespace {

using namespace user_input;

struct Heard {
    std::vector<TGridCoord> Entered;
    std::vector<std::pair<TGridCoord, String>> Pressed; // the cell and its text before
    std::vector<std::vector<TGridCoord>> Written;
};

class GridNews : public TestFormFixture {
protected:
    void SetUp() override
    {
        TestFormFixture::SetUp();
        QCoreApplication::processEvents(); // the focus the window's showing gave the grid
        Grid()->OnCellEntered = [this](TObject*, int Col, int Row) { heard_.Entered.push_back({Col, Row}); };
        Grid()->OnMouseDownHandled = [this](TObject*, int Col, int Row, const String& before) {
            heard_.Pressed.push_back({{Col, Row}, before});
        };
        Grid()->OnCellsWritten = [this](TObject*, const std::vector<TGridCoord>& cells) {
            heard_.Written.push_back(cells);
        };
    }

    Heard heard_;
};

TEST_F(GridNews, NothingIsToldWhileNoScreenReaderListens)
{
    Key(Grid(), Qt::Key_Right);
    Click(Grid(), CellCentre(Grid(), 3, 3));
    Grid()->Cells[1][1] = "X";
    QCoreApplication::processEvents();
    EXPECT_TRUE(heard_.Entered.empty());
    EXPECT_TRUE(heard_.Pressed.empty());
    EXPECT_TRUE(heard_.Written.empty());
}

TEST_F(GridNews, KeysTellTheCellTheyReachAndAPressItsCellAfterTheHandler)
{
    const ScreenReaderStandIn listening;
    Key(Grid(), Qt::Key_Right);
    Key(Grid(), Qt::Key_Left);
    Key(Grid(), Qt::Key_Left); // at the edge: no move, nothing to tell
    EXPECT_EQ(heard_.Entered, (std::vector<TGridCoord>{{1, 0}, {0, 0}}));

    Grid()->Cells[6][2] = "O";
    Form().AfterPress = [](TTestForm& form) { form.Grid->Cells[6][2] = "X"; };
    Click(Grid(), CellCentre(Grid(), 6, 2));
    ASSERT_EQ(heard_.Pressed.size(), 1u);
    EXPECT_EQ(heard_.Pressed[0], (std::pair<TGridCoord, String>{{6, 2}, "O"}));
    EXPECT_EQ(Grid()->GetCell(6, 2), "X") << "told after the handler";
}

TEST_F(GridNews, WritesOutsideAPressAreToldOncePerEvent)
{
    const ScreenReaderStandIn listening;
    Grid()->Cells[2][1] = "X";
    Grid()->Cells[0][4] = "O";
    Grid()->Cells[2][1] = "O";
    EXPECT_TRUE(heard_.Written.empty()) << "told once the event is handled";
    QCoreApplication::processEvents();
    EXPECT_EQ(heard_.Written, (std::vector<std::vector<TGridCoord>>{{{2, 1}, {0, 4}}}));

    // A press's handler writes without news of its own: the press tells of its cell.
    Form().AfterPress = [](TTestForm& form) { form.Grid->Cells[5][5] = "X"; };
    Click(Grid(), CellCentre(Grid(), 5, 5));
    QCoreApplication::processEvents();
    EXPECT_EQ(heard_.Written.size(), 1u);
    EXPECT_EQ(heard_.Pressed.size(), 1u);
}

TEST_F(GridNews, TheEditorIsNamedByTheProgramForTheCellItEdits)
{
    Grid()->OnGetEditorName = [](TObject*, int Col, int Row) { return "cell " + IntToStr(Col) + "/" + IntToStr(Row); };
    Key(Grid(), Qt::Key_Down);
    Key(Grid(), Qt::Key_F2);
    ASSERT_TRUE(Grid()->EditorMode());
    auto* editor = WidgetOf(Grid())->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->accessibleName(), "cell 0/1");
}

} // namespace
