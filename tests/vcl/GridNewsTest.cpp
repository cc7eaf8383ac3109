// What the grid tells the program for a screen reader: only while one listens; the keys'
// cell, a press with the text its cell had before the handler, and the program's writes
// outside a press once per event, each cell once, in the order first written.
#include "tests/support/UserInput.h"
#include "tests/vcl/ScreenReaderStandIn.h"
#include "tests/vcl/TestForm.h"

#include <QAccessible>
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
        Grid()->OnMouseDownHandled = [this](TObject*, int Col, int Row, const String& before, bool) {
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

// The focused cell tells itself by its description, which the program gives; the news of a
// press waits for its handler.
TEST_F(GridNews, KeysMoveTheCurrentCellsDescriptionAndAPressIsToldAfterTheHandler)
{
    const ScreenReaderStandIn listening;
    Grid()->OnGetCurrentCellDescription = [](TObject*, int Col, int Row) {
        return "at " + IntToStr(Col) + "/" + IntToStr(Row);
    };
    WidgetOf(Grid())->setFocus();
    ASSERT_TRUE(WidgetOf(Grid())->hasFocus());
    Key(Grid(), Qt::Key_Right);
    Key(Grid(), Qt::Key_Down);
    Key(Grid(), Qt::Key_Left);
    Key(Grid(), Qt::Key_Left); // at the edge: no move
    EXPECT_TRUE(heard_.Entered.empty()) << "the focused cell tells itself";
    QAccessibleTableInterface* table = QAccessible::queryAccessibleInterface(WidgetOf(Grid()))->tableInterface();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->cellAt(1, 0)->text(QAccessible::Description), "at 0/1");
    EXPECT_EQ(table->cellAt(0, 1)->text(QAccessible::Description), "") << "a cell left has none";
    EXPECT_EQ(table->cellAt(0, 0)->text(QAccessible::Description), "");
    heard_.Pressed.clear();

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

// Asked as the screen reader reads them, not set on the widget, whose name change would reach the
// screen reader as an event racing the editor's focus.
TEST_F(GridNews, TheEditorIsNamedAndDescribedByTheProgramForTheCellItEditsWhenRead)
{
    int asked = 0;
    Grid()->OnGetEditorName = [&asked](TObject*, int Col, int Row) {
        ++asked;
        return "cell " + IntToStr(Col) + "/" + IntToStr(Row) + " asked " + IntToStr(asked);
    };
    Grid()->OnGetEditorDescription = [](TObject*, int Col, int Row) { return "way out of " + IntToStr(Col) + "/" + IntToStr(Row); };
    Key(Grid(), Qt::Key_Down);
    Key(Grid(), Qt::Key_F2);
    ASSERT_TRUE(Grid()->EditorMode());
    auto* editor = WidgetOf(Grid())->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->accessibleName().isEmpty());
    EXPECT_EQ(asked, 0);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(editor);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), "cell 0/1 asked 1");
    EXPECT_EQ(accessible->text(QAccessible::Name), "cell 0/1 asked 2");
    EXPECT_EQ(accessible->text(QAccessible::Description), "way out of 0/1");
}

} // namespace
