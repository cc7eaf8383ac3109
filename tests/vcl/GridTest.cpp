// The string grid on a real widget: where points fall, how presses reach the handler, and
// what the grid does with them itself.
#include "tests/support/UserInput.h"
#include "tests/vcl/TestForm.h"

#include <QImage>

namespace {

using namespace user_input;

struct MappingCase {
    int X, Y;
    int Col, Row;
};

class MouseToCell : public TestFormFixture, public testing::WithParamInterface<MappingCase> {};

TEST_P(MouseToCell, MapsClientPointsToCells)
{
    const MappingCase& c = GetParam();
    int Col = 99, Row = 99;
    Grid()->MouseToCell(c.X, c.Y, Col, Row);
    EXPECT_EQ(Col, c.Col) << "X " << c.X << " Y " << c.Y;
    EXPECT_EQ(Row, c.Row) << "X " << c.X << " Y " << c.Y;
}

// Column c takes X from 19c to 19c + 18: the 2-pixel line belongs to the cell left of it.
INSTANTIATE_TEST_SUITE_P(Grid, MouseToCell,
                         testing::Values(MappingCase{0, 0, 0, 0}, MappingCase{16, 16, 0, 0},
                                         MappingCase{17, 17, 0, 0}, MappingCase{18, 18, 0, 0},
                                         MappingCase{19, 19, 1, 1}, MappingCase{56, 0, 2, 0},
                                         MappingCase{57, 0, 3, 0}, MappingCase{3 * 19 + 5, 7 * 19 + 5, 3, 7},
                                         MappingCase{284, 284, 14, 14}, MappingCase{284, 0, 14, 0},
                                         MappingCase{285, 0, -1, -1}, MappingCase{0, 285, -1, -1},
                                         MappingCase{-1, 0, -1, -1}, MappingCase{0, -1, -1, -1},
                                         MappingCase{-400, 3000, -1, -1}),
                         [](const testing::TestParamInfo<MappingCase>& row) {
                             auto name = [](int v) { return v < 0 ? "minus" + std::to_string(-v) : std::to_string(v); };
                             return "X" + name(row.param.X) + "Y" + name(row.param.Y);
                         });

using GridPresses = TestFormFixture;

TEST_F(GridPresses, HandlerRunsAfterTheLeftPressMovedTheCurrentCell)
{
    Click(Grid(), InWindow(Grid(), 3 * 19 + 4, 7 * 19 + 18));
    ASSERT_EQ(Form().Presses.size(), 1u);
    const TRecordedPress& press = Form().Presses[0];
    EXPECT_EQ(press.Button, mbLeft);
    EXPECT_EQ(press.X, 3 * 19 + 4);
    EXPECT_EQ(press.Y, 7 * 19 + 18);
    EXPECT_EQ(press.Shift, (TShiftState{ssLeft}));
    EXPECT_EQ(press.CurrentCol, 3);
    EXPECT_EQ(press.CurrentRow, 7);
    EXPECT_FALSE(press.EditorOpen);
    EXPECT_TRUE(Grid()->Widget()->hasFocus());
}

struct ButtonCase {
    const char* Name;
    Qt::MouseButton QtButton;
    Qt::KeyboardModifiers Modifiers;
    TMouseButton Button;
    TShiftState Shift;
};

class GridButtons : public TestFormFixture, public testing::WithParamInterface<ButtonCase> {};

TEST_P(GridButtons, EveryButtonReachesTheHandlerWithItsShiftState)
{
    const ButtonCase& c = GetParam();
    Click(Grid(), CellCentre(Grid(), 5, 6), c.QtButton, c.Modifiers);
    ASSERT_EQ(Form().Presses.size(), 1u);
    EXPECT_EQ(Form().Presses[0].Button, c.Button);
    EXPECT_EQ(Form().Presses[0].Shift, c.Shift);
    // Only a left press moves the current cell.
    const bool moved = c.Button == mbLeft;
    EXPECT_EQ(Grid()->Col(), moved ? 5 : 0);
    EXPECT_EQ(Grid()->Row(), moved ? 6 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Grid, GridButtons,
    testing::Values(ButtonCase{"Left", Qt::LeftButton, {}, mbLeft, {ssLeft}},
                    ButtonCase{"Right", Qt::RightButton, {}, mbRight, {ssRight}},
                    ButtonCase{"Middle", Qt::MiddleButton, {}, mbMiddle, {ssMiddle}},
                    ButtonCase{"ShiftCtrlLeft", Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, mbLeft,
                               {ssLeft, ssShift, ssCtrl}},
                    ButtonCase{"AltRight", Qt::RightButton, Qt::AltModifier, mbRight, {ssRight, ssAlt}}),
    [](const testing::TestParamInfo<ButtonCase>& row) { return String(row.param.Name); });

TEST_F(GridPresses, DoubleClickFiresTwiceTheSecondWithDouble)
{
    DoubleClick(Grid(), CellCentre(Grid(), 4, 4));
    ASSERT_EQ(Form().Presses.size(), 2u);
    EXPECT_FALSE(Form().Presses[0].Shift.Contains(ssDouble));
    EXPECT_TRUE(Form().Presses[1].Shift.Contains(ssDouble));
    EXPECT_EQ(Form().Presses[1].Button, mbLeft);
    // The double click's second press does not open the editor.
    EXPECT_FALSE(Grid()->EditorMode());
}

TEST_F(GridPresses, PressOnTheBorderReachesNoHandler)
{
    for (QPoint border : {InWindow(Grid(), -1, 50), InWindow(Grid(), -2, 50), InWindow(Grid(), 285, 50),
                          InWindow(Grid(), 100, 286), InWindow(Grid(), 100, -2)})
        Click(Grid(), border);
    EXPECT_TRUE(Form().Presses.empty());
}

TEST_F(GridPresses, PressWhileTheGridHoldsTheMouseArrivesUnderNoCell)
{
    Press(Grid(), CellCentre(Grid(), 2, 2));
    const QPoint outside = CentreOf(Form().Button);
    Press(Grid(), outside, Qt::RightButton);
    Release(Grid(), outside, Qt::RightButton);
    Release(Grid(), outside);

    ASSERT_EQ(Form().Presses.size(), 2u);
    const TRecordedPress& held = Form().Presses[1];
    EXPECT_EQ(held.Button, mbRight);
    EXPECT_EQ(held.Shift, (TShiftState{ssLeft, ssRight}));
    int Col = 0, Row = 0;
    Grid()->MouseToCell(held.X, held.Y, Col, Row);
    EXPECT_EQ(Col, -1);
    EXPECT_EQ(Row, -1);
    EXPECT_EQ(Form().Clicks, 0) << "the button under the pointer got no press";
}

TEST_F(GridPresses, SlowSecondPressOpensTheEditorAndPressesInsideItReachNoHandler)
{
    const QPoint cell = CellCentre(Grid(), 6, 2);
    Click(Grid(), cell);
    Click(Grid(), cell);
    ASSERT_EQ(Form().Presses.size(), 2u);
    EXPECT_TRUE(Form().Presses[1].EditorOpen) << "the press that opens the editor still counts";

    Click(Grid(), cell);
    Click(Grid(), cell, Qt::RightButton);
    EXPECT_EQ(Form().Presses.size(), 2u);
    EXPECT_TRUE(Grid()->EditorMode());

    // A press on the line beside the cell is outside the editor: it closes it and counts.
    Click(Grid(), InWindow(Grid(), 6 * 19 + 17, 2 * 19 + 5));
    EXPECT_EQ(Form().Presses.size(), 3u);
    EXPECT_FALSE(Grid()->EditorMode());
}

TEST_F(GridPresses, DraggingSelectsABlockAndKeepsTheCurrentCell)
{
    Press(Grid(), CellCentre(Grid(), 1, 1));
    Move(Grid(), CellCentre(Grid(), 3, 4));
    Release(Grid(), CellCentre(Grid(), 3, 4));
    EXPECT_EQ(Grid()->Selection(), (TGridRect{1, 1, 3, 4}));
    EXPECT_EQ(Grid()->Col(), 1);
    EXPECT_EQ(Grid()->Row(), 1);
    EXPECT_EQ(Form().Presses.size(), 1u);
}

using GridCells = TestFormFixture;

TEST_F(GridCells, WrittenTextIsDrawnInItsCellOnly)
{
    QWidget* view = Grid()->Widget();
    const QImage before = view->grab().toImage();
    Grid()->Cells[3][7] = "X";
    const QImage after = view->grab().toImage();

    const QRect cell = QRect(3 * 19, 7 * 19, 17, 17).translated(2, 2); // inside the border
    int changedInside = 0, changedOutside = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y))
                ++(cell.contains(x, y) ? changedInside : changedOutside);
    EXPECT_GT(changedInside, 10);
    EXPECT_EQ(changedOutside, 0);
    EXPECT_EQ(String(Grid()->Cells[3][7]), "X");
}

TEST_F(GridCells, CellsOffTheGridAreRefused)
{
    EXPECT_THROW(Grid()->Cells[15][0] = "X", std::out_of_range);
    EXPECT_THROW(static_cast<void>(String(Grid()->Cells[0][-1])), std::out_of_range);
}

} // namespace
