// The main window driven as a user drives it: presses on the board, the two buttons, the
// grid's editor, and what the window shows afterwards.
#include "tests/ui/MainWindowFixture.h"

#include <QColor>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPalette>

#include <cstring>

namespace {

using namespace user_input;

TEST_F(MainWindow, StartsWithAnEmptyBoardAndPlayer1ToMove)
{
    // Earlier tests in the same process may have created and freed a window of their own, so the
    // place of the main form has to pass on to the new one.
    EXPECT_EQ(Application->MainForm(), Form2);
    EXPECT_EQ(String(Form2->Caption), "Form2");
    EXPECT_EQ(TurnLabel(), "1");
    EXPECT_EQ(Game.PlayerToMove, 1);
    EXPECT_EQ(MarkCount(), 0);
    for (int Col = 0; Col < BoardSize; ++Col)
        for (int Row = 0; Row < BoardSize; ++Row)
            EXPECT_EQ(CellText(Col, Row), "");
    EXPECT_EQ(String(Form2->Label1->Caption), "Mřížkovka");
    EXPECT_EQ(String(Form2->Label3->Caption), "Hraje hráč:");
    EXPECT_EQ(String(Form2->Button1->Caption), "Nová hra");
    EXPECT_EQ(String(Form2->Button2->Caption), "Konec");
}

TEST_F(MainWindow, ControlsStandWhereTheDescriptionPutsThemInTheirFonts)
{
    struct Expected {
        const TControl* Control;
        QRect Geometry;
        int PixelSize;
        bool Bold;
    };
    // Rectangles are left, top, width and height within the form. The labels' widths serve only as
    // a record of the design, since the loop checks a label's width against its caption instead.
    const Expected controls[] = {
        {Form2->Label1, {88, 0, 132, 39}, 32, false},   {Form2->Label2, {336, 136, 13, 25}, 21, true},
        {Form2->Label3, {304, 112, 91, 19}, 16, true},  {Grid(), {8, 40, 289, 289}, 16, true},
        {Form2->Button1, {304, 40, 81, 25}, 12, true},  {Form2->Button2, {304, 72, 81, 25}, 12, true},
    };
    for (const Expected& e : controls) {
        const QWidget* widget = WidgetOf(e.Control);
        if (dynamic_cast<const TLabel*>(e.Control)) {
            // Labels keep the design's height, the Windows metrics of their font, and size
            // their width to their caption: Wine's Tahoma is wider than the design's.
            EXPECT_EQ(widget->pos(), e.Geometry.topLeft()) << e.Control->Name;
            EXPECT_EQ(widget->height(), e.Geometry.height()) << e.Control->Name;
            const QLabel* label = static_cast<const QLabel*>(widget);
            EXPECT_GE(widget->width(), label->fontMetrics().horizontalAdvance(label->text())) << e.Control->Name;
        } else {
            EXPECT_EQ(widget->geometry(), e.Geometry) << e.Control->Name;
        }
        EXPECT_EQ(widget->font().pixelSize(), e.PixelSize) << e.Control->Name;
        // QFontInfo tells about the font that was really matched, while font() only repeats what
        // was asked for. A bold request that ends in a regular face fails here.
        EXPECT_EQ(QFontInfo(widget->font()).bold(), e.Bold) << e.Control->Name;
    }
    // The frame geometry includes the title bar and borders that the window system adds, so the
    // expected size is that of the whole window and not of its client area.
    EXPECT_EQ(WidgetOf(Form2)->frameGeometry().size(), QSize(board::WindowWidth, board::WindowHeight));
    EXPECT_EQ(WidgetOf(Form2->Label1)->palette().color(QPalette::WindowText), QColor(128, 0, 0));
    EXPECT_EQ(QFontInfo(WidgetOf(Form2->Label1)->font()).family(), "Tahoma");
    EXPECT_EQ(QFontInfo(WidgetOf(Grid())->font()).family(), "Liberation Sans"); // Arial's metrics
}

// The heading as the design draws it: its baseline 32 pixels below the label's top, which is
// Tahoma's Windows ascent at 32 pixels (usWinAscent 2049 of 2048 units per em). Drawn without
// any clip on a larger canvas, all of its ink lies inside the label, carons included, and the
// label shows exactly that.
TEST_F(MainWindow, HeadingShowsWholeWithItsBaselineWhereTheDesignPutsIt)
{
    QWidget* label = WidgetOf(Form2->Label1);
    const QColor background = WidgetOf(Form2)->palette().color(QPalette::Window);
    constexpr int Margin = 20;
    // The canvas is the label's size with 20 pixels more on each side, so ink that would leave the
    // label is still caught. The label's top left corner lies at (20, 20) and the baseline at y =
    // 52.
    QImage unclipped(label->size() + QSize(2 * Margin, 2 * Margin), QImage::Format_RGB32);
    unclipped.fill(background);
    {
        QPainter painter(&unclipped);
        painter.setFont(label->font());
        painter.setPen(QColor(128, 0, 0));
        painter.drawText(QPointF(Margin, Margin + 32), QStringLiteral("Mřížkovka"));
    }
    // Starts as a null rectangle, which the first ink pixel replaces and later ones widen. If
    // nothing were drawn it would stay null, and contains() is false for a null rectangle, so a
    // blank drawing fails the test.
    QRect ink;
    for (int y = 0; y < unclipped.height(); ++y)
        for (int x = 0; x < unclipped.width(); ++x)
            if (unclipped.pixelColor(x, y) != background)
                ink |= QRect(x, y, 1, 1);
    const QRect labelArea(QPoint(Margin, Margin), label->size());
    EXPECT_TRUE(labelArea.contains(ink)) << "ink " << ink.x() - Margin << "," << ink.y() - Margin << " "
                                         << ink.width() << "x" << ink.height() << " in a label of "
                                         << label->width() << "x" << label->height();
    EXPECT_LE(ink.top() - Margin, 5) << "the carons' tops should come near the top";

    QImage shown(label->size(), QImage::Format_RGB32);
    shown.fill(background);
    // Without DrawWindowBackground the fill from the line above stays wherever the label draws
    // nothing. Both images then have the same background, and the comparison is about the
    // caption's pixels alone.
    label->render(&shown, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(shown, unclipped.copy(labelArea)) << "the label draws its caption elsewhere";
}

// The grid as drawn, in its client coordinates.
QImage GridClient()
{
    QWidget* view = WidgetOf(Form2->StringGrid1);
    QImage image(view->size(), QImage::Format_RGB32);
    view->render(&image);
    // Cutting the border off makes pixel (0, 0) the first client pixel, which is the origin that
    // board::CellStart counts from.
    return image.copy(board::Border, board::Border, board::ClientSize, board::ClientSize);
}

// Pixels of the outermost ring of cell (Col, Row) in colour.
int RingPixelsIn(const QImage& client, int Col, int Row, QColor colour)
{
    // QRect's right() and bottom() are the last pixels inside, so the loops below include them: a
    // 17-pixel cell starting at s runs from s to s + 16. A corner pixel satisfies two conditions
    // but is counted once, which gives 4 * 16 = 64 pixels for the ring.
    const QRect cell(board::CellStart(Col), board::CellStart(Row), board::CellSize, board::CellSize);
    int count = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            if ((x == cell.left() || x == cell.right() || y == cell.top() || y == cell.bottom())
                && client.pixelColor(x, y) == colour)
                ++count;
    return count;
}

TEST_F(MainWindow, CurrentCellShowsAFocusMarkAfterAPressAndTheSelectionWithoutFocus)
{
    const QPalette palette = WidgetOf(Grid())->palette();
    const QColor text = palette.color(QPalette::Text), highlight = palette.color(QPalette::Highlight);
    PressCell(5, 5);
    ASSERT_TRUE(WidgetOf(Grid())->hasFocus());
    // Every other pixel of a ring of 64 makes 32. The test asks for 24, so the dots need not fall
    // in one exact pattern.
    QImage client = GridClient();
    // A dotted frame: every other pixel of the cell's edge, 64 pixels around a 17-pixel cell.
    EXPECT_GE(RingPixelsIn(client, 5, 5, text), 24) << "no focus mark on the pressed cell";
    EXPECT_EQ(RingPixelsIn(client, 0, 0, text), 0) << "the mark stayed on the cell before";

    // Focus elsewhere: the current cell shows as the selection.
    Click(Form2->Button2, CentreOf(Form2->Button2));
    ASSERT_FALSE(WidgetOf(Grid())->hasFocus());
    client = GridClient();
    EXPECT_EQ(RingPixelsIn(client, 5, 5, text), 0);
    // Looks one pixel below the cell's top edge, at its middle, where the background has to show
    // through above the mark for the selection's colour to be found.
    EXPECT_EQ(client.pixelColor(board::CellMiddle(5), board::CellStart(5) + 1), highlight);
}

TEST_F(MainWindow, ControlsKeepTheirPlaceWhenTheWindowIsResized)
{
    WidgetOf(Form2)->resize(700, 600);
    // Lets the events that the resize queued run first; otherwise the positions could be read
    // before anything had a chance to move the controls.
    QCoreApplication::processEvents();
    EXPECT_EQ(WidgetOf(Grid())->geometry(), QRect(8, 40, 289, 289));
    EXPECT_EQ(WidgetOf(Form2->Button2)->geometry(), QRect(304, 72, 81, 25));
}

class MarksByButton : public MainWindow, public testing::WithParamInterface<Qt::MouseButton> {};

// Runs once for each mouse button, because a press plays the same way whichever button makes it.
TEST_P(MarksByButton, PressesOnEmptyCellsPlaceXThenO)
{
    const Qt::MouseButton button = GetParam();
    PressCell(3, 7, button);
    EXPECT_EQ(CellText(3, 7), "X");
    EXPECT_EQ(Game.Board[3][7], 1);
    // The mirrored cell has to stay empty. This pins the index order of Board to column first,
    // which a press on the diagonal could not show.
    EXPECT_EQ(Game.Board[7][3], 0);
    EXPECT_EQ(TurnLabel(), "2");

    PressCell(4, 7, button);
    EXPECT_EQ(CellText(4, 7), "O");
    EXPECT_EQ(TurnLabel(), "1");
    EXPECT_EQ(MarkCount(), 2);
    ExpectWindowShowsGame();
}

INSTANTIATE_TEST_SUITE_P(Window, MarksByButton,
                         testing::Values(Qt::LeftButton, Qt::RightButton, Qt::MiddleButton),
                         [](const testing::TestParamInfo<Qt::MouseButton>& row) {
                             return row.param == Qt::LeftButton    ? String("Left")
                                    : row.param == Qt::RightButton ? String("Right")
                                                                   : String("Middle");
                         });

// The turn passes with each of these presses, whether or not it places a mark. Four presses
// therefore bring it from player 1 back to player 1, with two marks on the board.
TEST_F(MainWindow, PressOnAMarkedCellChangesNothingButTheTurn)
{
    PressCell(2, 2);                  // X
    PressCell(5, 5);                  // O
    // The press on (5, 5) has made that cell current, so this one only selects (2, 2) again and
    // does not open the editor.
    PressCell(2, 2);                  // player 1 on their own mark
    EXPECT_EQ(TurnLabel(), "2");
    PressCell(2, 2, Qt::RightButton); // player 2 on the other player's mark
    EXPECT_EQ(TurnLabel(), "1");
    EXPECT_EQ(CellText(2, 2), "X");
    EXPECT_EQ(CellText(5, 5), "O");
    EXPECT_EQ(MarkCount(), 2);
    ExpectWindowShowsGame();
}

struct PointCase {
    const char* Name;
    int X, Y; // client coordinates of the press
    int Col, Row;
};

class PressPoint : public MainWindow, public testing::WithParamInterface<PointCase> {};

TEST_P(PressPoint, MarkLandsInTheCellUnderThePoint)
{
    const PointCase& c = GetParam();
    Click(Grid(), InWindow(Grid(), c.X, c.Y), Qt::RightButton);
    EXPECT_EQ(Game.Board[c.Col][c.Row], 1);
    EXPECT_EQ(CellText(c.Col, c.Row), "X");
    // Exactly one mark in the whole board, so the press did not also reach a neighbouring cell.
    EXPECT_EQ(MarkCount(), 1);
}

// A cell's 17 pixels are offsets 0 to 16 from its start. Offsets 17 and 18 lie on the line after
// it and still belong to that cell, not to the next one, in both directions and where two lines
// cross. The two corner cases take the first and the last client pixel, 0 and 284, which must fall
// in cells 0 and 14 and not outside the board.
INSTANTIATE_TEST_SUITE_P(
    Window, PressPoint,
    testing::Values(PointCase{"Interior", board::CellMiddle(3), board::CellMiddle(7), 3, 7},
                    PointCase{"LineRightOfCell", board::CellStart(3) + 17, board::CellStart(7) + 3, 3, 7},
                    PointCase{"LineBelowCell", board::CellStart(3) + 3, board::CellStart(7) + 18, 3, 7},
                    PointCase{"LinesCrossing", board::CellStart(3) + 18, board::CellStart(7) + 17, 3, 7},
                    PointCase{"TopLeftPixel", 0, 0, 0, 0}, PointCase{"BottomRightPixel", 284, 284, 14, 14}),
    [](const testing::TestParamInfo<PointCase>& row) { return String(row.param.Name); });

// Button1 clears the board and the grid's texts but leaves Game.PlayerToMove as it was. After a
// single X player 2 is next, so the first mark of the new game is an O.
TEST_F(MainWindow, NewGameEmptiesTheBoardAndKeepsPlayer2ToMove)
{
    PressCell(1, 1);
    ASSERT_EQ(TurnLabel(), "2");
    Click(Form2->Button1, CentreOf(Form2->Button1));
    EXPECT_EQ(MarkCount(), 0);
    EXPECT_EQ(CellText(1, 1), "");
    EXPECT_EQ(TurnLabel(), "2");
    EXPECT_EQ(Game.PlayerToMove, 2);

    PressCell(9, 9);
    EXPECT_EQ(CellText(9, 9), "O");
    EXPECT_EQ(TurnLabel(), "1");
}

TEST_F(MainWindow, KonecDoesNothing)
{
    PressCell(1, 1);
    const TGameState before = Game;
    Click(Form2->Button2, CentreOf(Form2->Button2));
    Key(Form2->Button2, Qt::Key_Space);
    EXPECT_TRUE(WidgetOf(Form2)->isVisible());
    EXPECT_EQ(TurnLabel(), "2");
    EXPECT_EQ(CellText(1, 1), "X");
    // Comparing the bytes covers the whole state without naming its fields, so a field added later
    // is checked too. This relies on TGameState staying plain data.
    EXPECT_EQ(std::memcmp(&before, &Game, sizeof Game), 0);
}

TEST_F(MainWindow, NovaHraAnswersTheKeyboardAsAnyButton)
{
    PressCell(1, 1);
    // The press on the grid has taken the focus there, so the button needs it back before it can
    // answer a key.
    WidgetOf(Form2->Button1)->setFocus();
    Key(Form2->Button1, Qt::Key_Return);
    // Enter animates the click, which fires when the button comes back up.
    EXPECT_TRUE(QTest::qWaitFor([] { return MarkCount() == 0; }));
    PressCell(2, 2);
    WidgetOf(Form2->Button1)->setFocus();
    // Space needs no waiting, unlike Enter above: a Qt button clicks as soon as the key is
    // released.
    Key(Form2->Button1, Qt::Key_Space);
    EXPECT_EQ(MarkCount(), 0);
}

// The two presses of a double click are both played. The first places X and passes the turn to
// player 2; the second finds the cell marked and only passes the turn back to player 1.
TEST_F(MainWindow, DoubleClickOnAnEmptyCellMarksItAndPassesTheTurnTwice)
{
    DoubleClick(Grid(), CellCentre(Grid(), 8, 3));
    EXPECT_EQ(CellText(8, 3), "X");
    EXPECT_EQ(TurnLabel(), "1");
    EXPECT_EQ(Game.PlayerToMove, 1);
    EXPECT_EQ(MarkCount(), 1);
}

TEST_F(MainWindow, SlowSecondPressOpensTheEditorAndPressesIntoItPlayNothing)
{
    PressCell(6, 6);
    ASSERT_EQ(TurnLabel(), "2");
    PressCell(6, 6); // the cell is current now: this press opens the editor, and still plays
    EXPECT_TRUE(Grid()->EditorMode());
    EXPECT_EQ(TurnLabel(), "1");

    // The open editor covers the cell and receives these presses instead of the grid. Neither
    // passes the turn, so it stays with player 1 after both.
    PressCell(6, 6);
    PressCell(6, 6, Qt::RightButton);
    EXPECT_EQ(TurnLabel(), "1");
    EXPECT_EQ(CellText(6, 6), "X");
    EXPECT_EQ(MarkCount(), 1);
    ExpectWindowShowsGame();
}

TEST_F(MainWindow, TypedTextIsNoMarkAndGivesWayToOne)
{
    PressCell(1, 1);                // X; (1, 1) is current
    Key(Grid(), Qt::Key_Right);     // (2, 1), empty
    Type(Grid(), QStringLiteral("ab"));
    Key(Grid(), Qt::Key_Return);    // closes the editor
    EXPECT_EQ(CellText(2, 1), "ab");
    EXPECT_EQ(Game.Board[2][1], 0);
    EXPECT_EQ(TurnLabel(), "2");

    // Typing changed only the grid's text and Board[2][1] is still 0. The cell therefore counts as
    // free, and the O of player 2 replaces "ab".
    PressCell(2, 1, Qt::RightButton);
    EXPECT_EQ(CellText(2, 1), "O");
    EXPECT_EQ(Game.Board[2][1], 2);
}

TEST_F(MainWindow, NovaHraClearsTypedText)
{
    WidgetOf(Grid())->setFocus();
    Key(Grid(), Qt::Key_Down);
    Type(Grid(), QStringLiteral("ř"));
    // No Return was pressed, so the text has to be in the cell while the editor is still open.
    ASSERT_EQ(CellText(0, 1), "ř");
    // Game.Board holds no mark for this cell. Clearing only the marked cells would leave the text
    // standing, so a new game has to empty the grid's texts as well.
    Click(Form2->Button1, CentreOf(Form2->Button1));
    EXPECT_EQ(CellText(0, 1), "");
}

// The left button stays down on the grid, so the right press over the label is still delivered to
// the grid, at a point where it has no cell. X passes the turn to player 2, and the press under no
// cell passes it back to player 1 without a second mark.
TEST_F(MainWindow, PressUnderNoCellPlacesNothingAndPassesTheTurn)
{
    Press(Grid(), CellCentre(Grid(), 0, 0)); // X, and the grid holds the mouse
    const QPoint outside = CentreOf(Form2->Label3);
    Press(Grid(), outside, Qt::RightButton);
    Release(Grid(), outside, Qt::RightButton);
    Release(Grid(), outside);
    EXPECT_EQ(MarkCount(), 1);
    EXPECT_EQ(TurnLabel(), "1");
    EXPECT_EQ(Game.PlayerToMove, 1);
}

TEST_F(MainWindow, PressOnTheGridBorderPlaysNothing)
{
    // Client pixels run from 0 to ClientSize - 1, so -1 and ClientSize + 1 both fall on the
    // border. Unlike a press outside while the grid holds the mouse, these do not even pass the
    // turn.
    Click(Grid(), InWindow(Grid(), -1, 40));
    Click(Grid(), InWindow(Grid(), board::ClientSize + 1, 40));
    EXPECT_EQ(MarkCount(), 0);
    EXPECT_EQ(TurnLabel(), "1");
}

TForm2* CreateIntoLocalPointer()
{
    TForm2* local = nullptr;
    Application->CreateForm(local);
    return local;
}

// CreateForm keeps nothing of the variable it filled: the form outlives it and is destroyed
// after it is gone.
TEST(MainWindowLifetime, FormCreatedIntoALocalPointerIsDestroyedAfterIt)
{
    // The variable that CreateForm filled went out of scope when the helper returned. If the
    // application had kept its address, Free below would end in a write to dead stack memory.
    TForm2* form = CreateIntoLocalPointer();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(String(form->Label2->Caption), "1");
    form->Free();
}

} // namespace
