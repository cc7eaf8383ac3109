// The main window at the device pixel ratio that QT_SCALE_FACTOR sets: the layout keeps the
// design's logical pixels, grid lines land at the scaled places, marks are drawn at full
// resolution, and a press on any device pixel plays the cell drawn there, lines included.
#include "tests/ui/MainWindowFixture.h"

#include <QImage>

#include <cmath>
#include <cstdlib>

namespace {

qreal ExpectedRatio()
{
    const char* factor = std::getenv("QT_SCALE_FACTOR");
    return factor ? std::atof(factor) : 1.0;
}

using board::ClientLeft;
using board::ClientTop;

class HighDensity : public MainWindow {
protected:
    void SetUp() override
    {
        MainWindow::SetUp();
        ASSERT_DOUBLE_EQ(Form2->Widget()->devicePixelRatio(), ExpectedRatio());
    }

    // The window as it is drawn, in device pixels.
    static QImage WindowImage()
    {
        QImage image = Form2->Widget()->grab().toImage();
        EXPECT_DOUBLE_EQ(image.devicePixelRatio(), ExpectedRatio());
        return image;
    }

    // The device pixel at a logical position in the window.
    static QPoint DevicePixel(double logicalX, double logicalY)
    {
        const qreal ratio = ExpectedRatio();
        return {static_cast<int>(std::floor(logicalX * ratio)), static_cast<int>(std::floor(logicalY * ratio))};
    }

    // A press with a real pointer event on a device pixel of the window, reported as the
    // window system reports it: in whole device pixels.
    static void PressDevicePixel(QPoint pixel)
    {
        static int timestamp = 1'000'000;
        timestamp += 1000; // never a double click
        QWindow* window = user_input::WindowOf(Grid());
        const qreal ratio = ExpectedRatio();
        const QPointF local(pixel.x() / ratio, pixel.y() / ratio);
        const QPointF global = window->mapToGlobal(local);
        qt_handleMouseEvent(window, local, global, Qt::RightButton, Qt::RightButton, QEvent::MouseButtonPress, {}, timestamp);
        qt_handleMouseEvent(window, local, global, {}, Qt::RightButton, QEvent::MouseButtonRelease, {}, timestamp);
        QCoreApplication::processEvents();
    }
};

TEST_F(HighDensity, LayoutKeepsTheDesignInLogicalPixels)
{
    EXPECT_EQ(Grid()->Widget()->geometry(), QRect(8, 40, 289, 289));
    EXPECT_EQ(Form2->Button1->Widget()->geometry(), QRect(304, 40, 81, 25));
    EXPECT_EQ(Form2->Widget()->frameGeometry().size(), QSize(407, 376));
    const QImage image = WindowImage();
    EXPECT_EQ(image.size(), (QSizeF(Form2->Widget()->size()) * ExpectedRatio()).toSize());
}

TEST_F(HighDensity, GridLinesAndCellsLandAtTheScaledPlaces)
{
    const QImage image = WindowImage();
    const QRgb white = Grid()->Widget()->palette().color(QPalette::Base).rgb();
    for (int c = 0; c < BoardSize; ++c) {
        const double interior = board::CellStart(c) + board::CellSize / 2.0;
        const double line = board::CellStart(c) + board::CellSize + board::LineWidth / 2.0; // mid-line
        const double middle = board::CellStart(5) + board::CellSize / 2.0;
        EXPECT_EQ(image.pixel(DevicePixel(ClientLeft + interior, ClientTop + middle)), white) << "in column " << c;
        EXPECT_EQ(image.pixel(DevicePixel(ClientLeft + middle, ClientTop + interior)), white) << "in row " << c;
        EXPECT_NE(image.pixel(DevicePixel(ClientLeft + line, ClientTop + middle)), white) << "after column " << c;
        EXPECT_NE(image.pixel(DevicePixel(ClientLeft + middle, ClientTop + line)), white) << "after row " << c;
    }
}

TEST_F(HighDensity, PressOnAnyDevicePixelPlaysTheCellDrawnThere)
{
    // The right button plays without moving the current cell, so no editor opens.
    std::vector<std::pair<int, int>> played;
    const TMouseEvent play = Grid()->OnMouseDown;
    Grid()->OnMouseDown = [&](TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
        int Col = -1, Row = -1;
        Grid()->MouseToCell(X, Y, Col, Row);
        played.emplace_back(Col, Row);
        play(Sender, Button, Shift, X, Y);
    };
    const QImage image = WindowImage();
    const QRgb white = Grid()->Widget()->palette().color(QPalette::Base).rgb();
    const qreal ratio = ExpectedRatio();
    const int row = DevicePixel(0, ClientTop + board::CellStart(4) + board::CellSize / 2.0).y();
    // Every device pixel across the board, each drawn as part of one logical pixel: Qt fills a
    // device pixel that a logical edge halves as part of the pixel before the edge.
    for (int x = static_cast<int>(std::ceil(ClientLeft * ratio)); x < static_cast<int>((ClientLeft + board::ClientSize) * ratio); ++x) {
        const int client = static_cast<int>(std::ceil((x + 0.5) / ratio)) - 1 - ClientLeft;
        if (client < 0 || client >= board::ClientSize)
            continue;
        const int column = board::CellAt(client);
        const bool onLine = client % board::Pitch >= board::CellSize;
        ASSERT_EQ(image.pixel(x, row) != white, onLine) << "device pixel " << x << " is drawn as the wrong part";
        played.clear();
        PressDevicePixel({x, row});
        ASSERT_EQ(played.size(), 1u) << "device pixel " << x;
        EXPECT_EQ(played[0], std::make_pair(column, 4)) << "device pixel " << x;
    }
}

TEST_F(HighDensity, MarksAreDrawnAtTheDeviceResolution)
{
    PressCell(3, 7);
    const QImage image = WindowImage();
    const QRect cell(DevicePixel(ClientLeft + board::CellStart(3), ClientTop + board::CellStart(7)),
                     DevicePixel(ClientLeft + board::CellStart(3) + board::CellSize,
                                 ClientTop + board::CellStart(7) + board::CellSize));
    int inked = 0;
    for (int y = cell.top(); y < cell.bottom(); ++y)
        for (int x = cell.left(); x < cell.right(); ++x)
            inked += qGray(image.pixel(x, y)) < 128;
    // The letter covers a share of the cell that does not depend on the ratio.
    EXPECT_GT(inked, 20 * ExpectedRatio() * ExpectedRatio());

    if (ExpectedRatio() == 2.0) {
        // An up-scaled 1x drawing would consist of uniform 2 x 2 blocks.
        int mixedBlocks = 0;
        for (int y = cell.top(); y + 1 < cell.bottom(); y += 2)
            for (int x = cell.left(); x + 1 < cell.right(); x += 2) {
                const QRgb p = image.pixel(x, y);
                mixedBlocks += image.pixel(x + 1, y) != p || image.pixel(x, y + 1) != p || image.pixel(x + 1, y + 1) != p;
            }
        EXPECT_GT(mixedBlocks, 5);
    }
}

} // namespace
