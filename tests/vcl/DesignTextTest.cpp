// Text drawn as the design measured it: only a bold whose file has regular outlines is drawn
// differently from Qt; every other font is drawn exactly as Qt draws it.
#include "vcl/DesignText.h"
#include "vcl/FontRegistry.h"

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
    EXPECT_TRUE(BoldSpacingFont(QStringLiteral("Tahoma"), 12).isValid()) << "fonts-wine's Tahoma is not registered";
    EXPECT_FALSE(BoldSpacingFont(QStringLiteral("Liberation Sans"), 12).isValid());
    EXPECT_FALSE(BoldSpacingFont(QStringLiteral("Arial"), 12).isValid());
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
