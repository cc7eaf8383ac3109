// The string grid on a real widget: where points fall, how presses reach the handler, and
// what the grid does with them itself.
#include "tests/support/UserInput.h"
#include "tests/vcl/TestForm.h"

#include <QAccessible>
#include <QImage>
#include <QPaintEvent>
#include <QRegion>

#include <functional>

namespace {

using namespace user_input;

// Col and Row are both -1 as soon as either coordinate is off the cells: X 285 with Y 0 gives -1,
// -1, not -1, 0.
struct MappingCase {
    int X, Y;
    int Col, Row;
};

class MouseToCell : public TestFormFixture, public testing::WithParamInterface<MappingCase> {};

TEST_P(MouseToCell, MapsClientPointsToCells)
{
    const MappingCase& c = GetParam();
    // 99 is neither a cell of the grid nor -1, so a call that left its outputs untouched would
    // fail on each row of the table.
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
                                         MappingCase{57, 0, 3, 0}, MappingCase{board::CellStart(3) + 5, board::CellStart(7) + 5, 3, 7},
                                         MappingCase{284, 284, 14, 14}, MappingCase{284, 0, 14, 0},
                                         MappingCase{285, 0, -1, -1}, MappingCase{0, 285, -1, -1},
                                         MappingCase{-1, 0, -1, -1}, MappingCase{0, -1, -1, -1},
                                         MappingCase{-400, 3000, -1, -1}),
                         [](const testing::TestParamInfo<MappingCase>& row) {
                             // A test name may hold only letters, digits and underscores, so the
                             // sign is spelled out: X -400, Y 3000 becomes "Xminus400Y3000".
                             auto name = [](int v) { return v < 0 ? "minus" + std::to_string(-v) : std::to_string(v); };
                             return "X" + name(row.param.X) + "Y" + name(row.param.Y);
                         });

using GridPresses = TestFormFixture;

TEST_F(GridPresses, HandlerRunsAfterTheLeftPressMovedTheCurrentCell)
{
    // Offset 18 is the last of the 19 pixels of row 7, on the line below the cell, and still
    // counts as that row.
    Click(Grid(), InWindow(Grid(), board::CellStart(3) + 4, board::CellStart(7) + 18));
    ASSERT_EQ(Form().Presses.size(), 1u);
    const TRecordedPress& press = Form().Presses[0];
    EXPECT_EQ(press.Button, mbLeft);
    // The handler gets the client point that InWindow was given, so the border around the cells is
    // not counted in it.
    EXPECT_EQ(press.X, board::CellStart(3) + 4);
    EXPECT_EQ(press.Y, board::CellStart(7) + 18);
    EXPECT_EQ(press.Shift, (TShiftState{ssLeft}));
    // The form noted these while its handler ran. Asking the grid for Col and Row here would only
    // show that the cell had moved by the end of the press, not that it moved before the handler.
    EXPECT_EQ(press.CurrentCol, 3);
    EXPECT_EQ(press.CurrentRow, 7);
    EXPECT_FALSE(press.EditorOpen);
    EXPECT_TRUE(WidgetOf(Grid())->hasFocus());
}

// Shift is the whole set expected, compared for equality: the pressed button's own flag plus one
// for each modifier held.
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
    // The current cell starts at 0, 0, so that is where it stays after a right or middle press.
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

// The second press falls on the cell the first made current, where a separate click would open the
// editor. ssDouble is what sets the two apart for the handler.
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
    // Client pixels run from 0 to ClientSize - 1, so ClientSize itself is the first pixel past the
    // cells. The points try the left, right, bottom and top borders.
    for (QPoint border : {InWindow(Grid(), -1, 50), InWindow(Grid(), -2, 50), InWindow(Grid(), board::ClientSize, 50),
                          InWindow(Grid(), 100, board::ClientSize + 1), InWindow(Grid(), 100, -2)})
        Click(Grid(), border);
    EXPECT_TRUE(Form().Presses.empty());
}

TEST_F(GridPresses, PressWhileTheGridHoldsTheMouseArrivesUnderNoCell)
{
    // The left button stays down until the last Release. Meanwhile the grid holds the mouse, and
    // the right press over the form's button goes to the grid instead.
    Press(Grid(), CellCentre(Grid(), 2, 2));
    const QPoint outside = CentreOf(Form().Button);
    Press(Grid(), outside, Qt::RightButton);
    Release(Grid(), outside, Qt::RightButton);
    Release(Grid(), outside);

    ASSERT_EQ(Form().Presses.size(), 2u);
    const TRecordedPress& held = Form().Presses[1];
    EXPECT_EQ(held.Button, mbRight);
    // The state holds the button still down from before as well as the one just pressed.
    EXPECT_EQ(held.Shift, (TShiftState{ssLeft, ssRight}));
    // Starts on a real cell, so the -1 expected below can only come from the call.
    int Col = 0, Row = 0;
    Grid()->MouseToCell(held.X, held.Y, Col, Row);
    EXPECT_EQ(Col, -1);
    EXPECT_EQ(Row, -1);
    EXPECT_EQ(Form().Clicks, 0) << "the button under the pointer got no press";
}

TEST_F(GridPresses, SlowSecondPressOpensTheEditorAndPressesInsideItReachNoHandler)
{
    // The first click makes the cell current and the second, on the current cell, opens the
    // editor. Two plain clicks are used because a double click would leave it closed.
    const QPoint cell = CellCentre(Grid(), 6, 2);
    Click(Grid(), cell);
    Click(Grid(), cell);
    ASSERT_EQ(Form().Presses.size(), 2u);
    EXPECT_TRUE(Form().Presses[1].EditorOpen) << "the press that opens the editor still counts";

    // The editor now covers the cell, so left and right presses at the same point go to it and the
    // count stays at 2.
    Click(Grid(), cell);
    Click(Grid(), cell, Qt::RightButton);
    EXPECT_EQ(Form().Presses.size(), 2u);
    EXPECT_TRUE(Grid()->EditorMode());

    // A press on the line beside the cell is outside the editor: it closes it and counts.
    Click(Grid(), InWindow(Grid(), board::CellStart(6) + board::CellSize, board::CellStart(2) + 5));
    EXPECT_EQ(Form().Presses.size(), 3u);
    // MouseToCell counts this line to column 6, the cell being edited, but the editor does not
    // reach over it. The press must close the editor without opening it again on the same cell.
    EXPECT_FALSE(Grid()->EditorMode());
}

TEST_F(GridPresses, DraggingSelectsABlockAndKeepsTheCurrentCell)
{
    Press(Grid(), CellCentre(Grid(), 1, 1));
    Move(Grid(), CellCentre(Grid(), 3, 4));
    Release(Grid(), CellCentre(Grid(), 3, 4));
    // The rectangle is left, top, right, bottom with both ends included. The pressed cell 1, 1 is
    // its fixed corner and stays current; the move and the release call no handler.
    EXPECT_EQ(Grid()->Selection(), (TGridRect{1, 1, 3, 4}));
    EXPECT_EQ(Grid()->Col(), 1);
    EXPECT_EQ(Grid()->Row(), 1);
    EXPECT_EQ(Form().Presses.size(), 1u);
}

using GridCells = TestFormFixture;

// The widget drawn afresh, whatever Qt last repainted of it.
QImage Render(QWidget* widget)
{
    QImage image(widget->size(), QImage::Format_RGB32);
    widget->render(&image);
    return image;
}

// Collects the regions Qt asks a widget to repaint.
class PaintRegions : public QObject {
public:
    // The filter is installed for just the lifetime of this object, so the widget must outlive it:
    // the destructor still calls the widget.
    explicit PaintRegions(QWidget* widget) : widget_(widget) { widget_->installEventFilter(this); }
    ~PaintRegions() override { widget_->removeEventFilter(this); }
    const QRegion& Painted() const { return painted_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == widget_ && event->type() == QEvent::Paint)
            painted_ += static_cast<QPaintEvent*>(event)->region();
        // False lets the event go on to the widget. True would swallow it, and the widget would
        // not paint.
        return false;
    }

private:
    QWidget* widget_;
    QRegion painted_;
};

TEST_F(GridCells, WrittenTextIsDrawnInItsCellOnly)
{
    QWidget* view = WidgetOf(Grid());
    const QImage before = Render(view);
    Grid()->Cells[3][7] = "X";
    const QImage after = Render(view);

    // The image includes the border, so the cell's client rectangle is shifted by it. CellSize
    // leaves out the line, so a change on the lines around the cell counts as outside.
    const QRect cell = QRect(board::CellStart(3), board::CellStart(7), board::CellSize, board::CellSize)
                           .translated(board::Border, board::Border);
    int changedInside = 0, changedOutside = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y))
                ++(cell.contains(x, y) ? changedInside : changedOutside);
    // More than a few pixels must change, so that a stray dot does not pass for a drawn letter.
    EXPECT_GT(changedInside, 10);
    EXPECT_EQ(changedOutside, 0);
    EXPECT_EQ(String(Grid()->Cells[3][7]), "X");
}

struct RepaintCase {
    const char* Name;
    std::function<void(TStringGrid*)> Change;
};

// GoogleTest finds this by argument lookup, so it must share RepaintCase's namespace. Without it,
// a case would be printed as raw bytes.
void PrintTo(const RepaintCase& c, std::ostream* out)
{
    *out << c.Name;
}

class GridRepaint : public TestFormFixture, public testing::WithParamInterface<RepaintCase> {};

// The grid repaints only the cells that change; every pixel that does change must lie in what
// it asked Qt to repaint, or the screen keeps the old pixels there.
TEST_P(GridRepaint, EveryChangedPixelLiesInTheRepaintedRegion)
{
    QWidget* view = WidgetOf(Grid());
    QCoreApplication::processEvents(); // nothing left to repaint from before
    const QImage before = Render(view);
    QRegion painted;
    {
        // The scope ends before the second Render. Rendering sends the widget a paint event of its
        // own for the whole area, which would otherwise be collected and make every pixel look
        // repainted.
        const PaintRegions regions(view);
        GetParam().Change(Grid());
        // Qt queues repaints, so the paint events arrive only here; read any earlier, the region
        // could still be empty.
        QCoreApplication::processEvents();
        painted = regions.Painted();
    }
    const QImage after = Render(view);

    int changed = 0;
    for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            if (before.pixel(x, y) == after.pixel(x, y))
                continue;
            ++changed;
            EXPECT_TRUE(painted.contains(QPoint(x, y))) << "pixel " << x << "," << y << " changed unpainted";
        }
    }
    // With no changed pixel the loop above checks nothing, and the test would pass without having
    // tried the rule.
    EXPECT_GT(changed, 0) << "the change showed nothing";
    // The bounding rectangle spans all the repainted pieces. The press case moves the current cell
    // from column 0 to column 6, about 7 * 19 = 133 pixels of the 285.
    EXPECT_LT(painted.boundingRect().width(), board::ClientSize) << "the whole grid was repainted";
}

INSTANTIATE_TEST_SUITE_P(
    Grid, GridRepaint,
    testing::Values(RepaintCase{"CellText", [](TStringGrid* g) { g->Cells[3][7] = "O"; }},
                    RepaintCase{"CurrentCellMovedByKey", [](TStringGrid* g) { Key(g, Qt::Key_Right); }},
                    RepaintCase{"CurrentCellMovedByPress", [](TStringGrid* g) { Click(g, CellCentre(g, 6, 9)); }},
                    RepaintCase{"BlockSelected",
                                [](TStringGrid* g) {
                                    // The release belongs to the change: without it the grid would
                                    // be left in the middle of a drag.
                                    Press(g, CellCentre(g, 2, 2));
                                    Move(g, CellCentre(g, 4, 3));
                                    Release(g, CellCentre(g, 4, 3));
                                }}),
    [](const testing::TestParamInfo<RepaintCase>& row) { return String(row.param.Name); });

TEST_F(GridCells, CellsOffTheGridAreRefused)
{
    // Columns run from 0 to 14, so 15 is the first one refused.
    EXPECT_THROW(Grid()->Cells[15][0] = "X", std::out_of_range);
    // The conversion to String forces the read, and the cast to void drops its result.
    EXPECT_THROW(static_cast<void>(String(Grid()->Cells[0][-1])), std::out_of_range);
}

// Sets a whole-number property of the grid as a description sets it.
void SetDescribed(TStringGrid& grid, const String& name, int value)
{
    // Kept in a local so that the search and the end it is compared with use the same list.
    const TPropertiesOf<TStringGrid> properties = TStringGrid::DescribedProperties();
    const auto property = std::find_if(properties.begin(), properties.end(),
                                       [&](const TPropertyInfo& p) { return p.Name == name; });
    // ASSERT returns from this helper only; the calling test goes on, with the failure recorded.
    ASSERT_NE(property, properties.end()) << name;
    property->Set(grid, TDfmProperty{name, {TDfmValue::TKind::Integer, value, {}, {}}, 1}, THandlerLookup({}));
}

// The place in the table of child index of the grid's accessible table, as "column,row".
std::string PlaceOfChild(QAccessibleInterface& table, int index)
{
    // Gives "none" both when the table has no child at the index and when the child is not a table
    // cell.
    QAccessibleInterface* cell = table.child(index);
    QAccessibleTableCellInterface* place = cell ? cell->tableCellInterface() : nullptr;
    return place ? std::to_string(place->columnIndex()) + "," + std::to_string(place->rowIndex()) : "none";
}

TEST_F(GridCells, TheAccessibleTableFollowsANewSize)
{
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(WidgetOf(Grid()));
    QAccessibleTableInterface* asTable = table ? table->tableInterface() : nullptr;
    ASSERT_NE(asTable, nullptr);
    // 15 columns by 15 rows. Children are numbered row by row, so index 20 is 1 * 15 + 5: column
    // 5, row 1.
    ASSERT_EQ(table->childCount(), 225);
    // Each cell the table has made so far: 15 columns a row.
    EXPECT_EQ(PlaceOfChild(*table, 20), "5,1");
    // Asking for children 20 and 224 makes the table create them at the old size, so the checks
    // after the resize would catch a cell that kept its old place.
    EXPECT_EQ(PlaceOfChild(*table, 224), "14,14");

    SetDescribed(*Grid(), "ColCount", 4);
    SetDescribed(*Grid(), "RowCount", 6);
    Grid()->Cells[3][5] = "X";
    // 4 columns by 6 rows; index 20 is now 5 * 4 + 0, and 23 is the last.
    EXPECT_EQ(table->childCount(), 24);
    EXPECT_EQ(asTable->columnCount(), 4);
    EXPECT_EQ(asTable->rowCount(), 6);
    EXPECT_EQ(PlaceOfChild(*table, 20), "0,5") << "4 columns a row now";
    EXPECT_EQ(PlaceOfChild(*table, 23), "3,5");
    EXPECT_EQ(PlaceOfChild(*table, 24), "none");
    // cellAt takes the row first, unlike Cells. Row 5, column 3 is child 5 * 4 + 3 = 23, and both
    // ways of asking must give the same object.
    QAccessibleInterface* written = asTable->cellAt(5, 3);
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written, table->child(23));
    EXPECT_EQ(written->text(QAccessible::Name), "X");
}

} // namespace
