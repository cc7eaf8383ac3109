// Wine's Tahoma as fontconfig lists it, as on a system whose fontconfig searches Wine's fonts
// folder (the test's configuration adds it): the layer registers nothing, and Qt does not say
// which file it draws with. The text is still measured with the file's Windows metrics.
#include "vcl/qt/DesignText.h"
#include "vcl/qt/FontRegistry.h"
#include "vcl/qt/FontconfigMetrics.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

namespace {

const QString Tahoma = QStringLiteral("Tahoma");

TEST(FontconfigMetrics, TahomaFromFontconfigIsMeasuredWithItsWindowsMetrics)
{
    ASSERT_FALSE(RegisteredFace(Tahoma, QStringLiteral("Regular"))) << "fontconfig does not list Wine's fonts here";
    // usWinAscent 2049 and usWinDescent 423 of 2048 units per em (ttx), at the labels' sizes:
    // the heights 39, 25 and 19 of the window's labels, and the buttons' 12 pixels.
    struct Case {
        int Pixels;
        bool Bold;
        int Ascent, Descent;
    };
    for (const Case& c : {Case{32, false, 32, 7}, Case{21, true, 21, 4}, Case{16, true, 16, 3}, Case{12, true, 12, 2}}) {
        QFont font(Tahoma);
        font.setPixelSize(c.Pixels);
        font.setBold(c.Bold);
        const DesignMetrics metrics = DesignMetricsOf(font);
        EXPECT_EQ(metrics.Ascent, c.Ascent) << c.Pixels << " px";
        EXPECT_EQ(metrics.Descent, c.Descent) << c.Pixels << " px";
        // Qt's own ascent follows the typographic metrics, which the design did not use.
        EXPECT_NE(QFontMetrics(font).ascent(), c.Ascent) << c.Pixels << " px";
    }
}

// A face is the one whose first names, as Qt takes them, are the family and style; a further
// name (Tahoma Bold's Hungarian "Félkövér") is not the face's to Qt.
TEST(FontconfigMetrics, ListsTheFacesNamedSoFirst)
{
    struct Case {
        const char* Family;
        const char* Style;
        QList<FaceFile> Files;
    };
    const Case cases[] = {
        {"Tahoma", "Regular", {{QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"), 0}}},
        {"Tahoma", "Bold", {{QStringLiteral("/usr/share/wine/fonts/tahomabd.ttf"), 0}}},
        {"Tahoma", "Félkövér", {}},
        {"No Such Family", "Regular", {}},
    };
    for (const Case& c : cases) {
        const QList<FaceFile> files = FontconfigFaceFiles(QString::fromUtf8(c.Family), QString::fromUtf8(c.Style));
        ASSERT_EQ(files.size(), c.Files.size()) << c.Family << " " << c.Style;
        EXPECT_EQ(files, c.Files) << c.Family << " " << c.Style;
    }
}

} // namespace
