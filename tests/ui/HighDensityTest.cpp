// The main window at the device pixel ratio that QT_SCALE_FACTOR sets: the layout keeps the
// design's logical pixels, grid lines land at the scaled places, marks are drawn at full
// resolution, a press on any device pixel plays the cell drawn there, lines included, and
// the captions marked bold are drawn heavier at the bold face's width.
#include "tests/ui/MainWindowFixture.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRawFont>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>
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
        ASSERT_DOUBLE_EQ(WidgetOf(Form2)->devicePixelRatio(), ExpectedRatio());
    }

    // The window as it is drawn, in device pixels.
    static QImage WindowImage()
    {
        QImage image = WidgetOf(Form2)->grab().toImage();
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
    EXPECT_EQ(WidgetOf(Grid())->geometry(), QRect(8, 40, 289, 289));
    EXPECT_EQ(WidgetOf(Form2->Button1)->geometry(), QRect(304, 40, 81, 25));
    EXPECT_EQ(WidgetOf(Form2)->frameGeometry().size(), QSize(board::WindowWidth, board::WindowHeight));
    const QImage image = WindowImage();
    EXPECT_EQ(image.size(), (QSizeF(WidgetOf(Form2)->size()) * ExpectedRatio()).toSize());
}

TEST_F(HighDensity, GridLinesAndCellsLandAtTheScaledPlaces)
{
    const QImage image = WindowImage();
    const QRgb white = WidgetOf(Grid())->palette().color(QPalette::Base).rgb();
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
    const QRgb white = WidgetOf(Grid())->palette().color(QPalette::Base).rgb();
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

// A widget drawn alone at the test's device pixel ratio, over the window's colour.
QImage Drawn(QWidget* widget)
{
    const qreal ratio = ExpectedRatio();
    QImage image(widget->size() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(WidgetOf(Form2)->palette().color(QPalette::Window));
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// How much darker than plain a drawing is, summed over its pixels.
double InkOver(const QImage& drawn, const QImage& plain)
{
    double ink = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            ink += std::max(0, qGray(plain.pixel(x, y)) - qGray(drawn.pixel(x, y)));
    return ink;
}

// The caption's advance in Wine's bold Tahoma file: the width its text keeps.
qreal BoldFileAdvance(const QString& caption, int pixelSize)
{
    const QRawFont bold(QStringLiteral("/usr/share/wine/fonts/tahomabd.ttf"), pixelSize);
    qreal advance = 0;
    for (const QPointF& glyph : bold.advancesForGlyphIndexes(bold.glyphIndexesForString(caption)))
        advance += glyph.x();
    return advance;
}

// From the left ink edge of the first bar to that of the last in a drawing of "|...|", in
// device pixels: the advance of the bar and of what stands between, whatever the emboldening
// or the centring does to the ink.
int BarToBar(const QImage& drawn, const QImage& plain)
{
    std::vector<bool> inked(static_cast<std::size_t>(drawn.width()), false);
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (qGray(plain.pixel(x, y)) - qGray(drawn.pixel(x, y)) > 64)
                inked[static_cast<std::size_t>(x)] = true;
    const auto first = std::find(inked.begin(), inked.end(), true);
    auto last = std::find(inked.rbegin(), inked.rend(), true);
    last = std::find(last, inked.rend(), false); // the left edge of the last bar's run
    return static_cast<int>(inked.rend() - last) - static_cast<int>(first - inked.begin());
}

TEST_F(HighDensity, BoldCaptionsAreHeavierThanRegularAtTheBoldFacesWidth)
{
    struct Caption {
        TControl* Control;
        std::function<void(const QString&)> SetText;
        QString Text;
    };
    auto* button1 = static_cast<QPushButton*>(WidgetOf(Form2->Button1));
    auto* button2 = static_cast<QPushButton*>(WidgetOf(Form2->Button2));
    auto* label2 = static_cast<QLabel*>(WidgetOf(Form2->Label2));
    auto* label3 = static_cast<QLabel*>(WidgetOf(Form2->Label3));
    const Caption captions[] = {
        {Form2->Button1, [button1](const QString& t) { button1->setText(t); }, button1->text()},
        {Form2->Button2, [button2](const QString& t) { button2->setText(t); }, button2->text()},
        {Form2->Label2, [label2](const QString& t) { label2->setText(t); }, label2->text()},
        {Form2->Label3, [label3](const QString& t) { label3->setText(t); }, label3->text()},
    };
    const qreal ratio = ExpectedRatio();
    for (const Caption& caption : captions) {
        QWidget* widget = WidgetOf(caption.Control);
        const QFont bold = widget->font();
        ASSERT_TRUE(bold.bold()) << caption.Control->Name;
        const QImage shown = Drawn(widget);
        QFont regular = bold;
        regular.setBold(false);
        widget->setFont(regular);
        const QImage inRegular = Drawn(widget);
        widget->setFont(bold);
        caption.SetText(QString());
        const QImage plain = Drawn(widget);
        caption.SetText(caption.Text);

        EXPECT_GE(InkOver(shown, plain) / InkOver(inRegular, plain), 1.3) << caption.Control->Name << " does not look bold";

        // The caption's advance, measured between bars drawn before and after it.
        const QSize size = widget->size();
        widget->resize(size + QSize(40, 0)); // room for the bars beside a label's caption
        caption.SetText(QString());
        const QImage wider = Drawn(widget);
        caption.SetText("|" + caption.Text + "|");
        const int around = BarToBar(Drawn(widget), wider);
        caption.SetText(QStringLiteral("||"));
        const int bars = BarToBar(Drawn(widget), wider);
        caption.SetText(caption.Text);
        widget->resize(size);
        const qreal advance = (around - bars) / ratio;
        EXPECT_NEAR(advance, BoldFileAdvance(caption.Text, bold.pixelSize()), 1.0)
            << caption.Control->Name << "'s caption does not keep the bold face's width";
    }
}

} // namespace
