// Text drawn as the design measured it: only a bold whose file has regular outlines is drawn
// differently from Qt; every other font is drawn exactly as Qt draws it.
#include "vcl/qt/DesignText.h"
#include "vcl/qt/FontRegistry.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

QImage Drawn(const std::function<void(QPainter&)>& draw)
{
    QImage image(200, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    draw(painter);
    return image;
}

QFont Font(const char* family, int pixelSize, bool bold)
{
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

TEST(DesignText, OnlyWinesTahomaBoldKeepsItsBoldFileForSpacing)
{
    EXPECT_TRUE(BoldSpacingFile(QStringLiteral("Tahoma"))) << "fonts-wine's Tahoma is not registered";
    EXPECT_FALSE(BoldSpacingFile(QStringLiteral("Liberation Sans")));
    EXPECT_FALSE(BoldSpacingFile(QStringLiteral("Arial")));
}

// The bold file's spacing, read from its tables, against Qt's unhinted advances of the same
// file, at the sizes the window's bold captions use and a few more.
TEST(DesignText, WinesTahomaBoldIsSpacedByTheBoldFilesDesignAdvances)
{
    const QString text = QStringLiteral("Nová hra Konec Hraje hráč: 0123456789 ěščřžýáíéůú ĚŠČŘŽÝÁÍÉŮÚ");
    for (const int pixels : {8, 11, 12, 13, 16, 21, 32, 47}) {
        const QRawFont bold(QStringLiteral("/usr/share/wine/fonts/tahomabd.ttf"), pixels, QFont::PreferNoHinting);
        ASSERT_TRUE(bold.isValid()) << "fonts-wine is not installed";
        qreal expected = 0;
        for (const QPointF& advance : bold.advancesForGlyphIndexes(bold.glyphIndexesForString(text)))
            expected += advance.x();
        EXPECT_DOUBLE_EQ(DesignText(Font("Tahoma", pixels, true)).Advance(text), expected) << pixels << " px";
    }
}

TEST(DesignText, FontsWithARealBoldOrNoneAreDrawnAsQtDrawsThem)
{
    const QString text = QStringLiteral("X O Hraje hráč");
    for (const QFont& font : {Font("Arial", 16, true), Font("Arial", 16, false), Font("Tahoma", 16, false)}) {
        const DesignText design(font);
        const QImage ours = Drawn([&](QPainter& painter) { design.Draw(painter, QPointF(5, 25), text); });
        const QImage qts = Drawn([&](QPainter& painter) {
            painter.setFont(font);
            painter.drawText(QPointF(5, 25), text);
        });
        EXPECT_EQ(ours, qts) << font.family().toStdString() << (font.bold() ? " bold" : "");
        EXPECT_DOUBLE_EQ(design.Advance(text), QFontMetricsF(font).horizontalAdvance(text));
    }
}

} // namespace
