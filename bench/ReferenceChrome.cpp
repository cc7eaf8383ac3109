/*
 * Builds the fixed-position widgets around a reference window's board as children of the window
 * passed in, which deletes them with itself; they must be added before it is shown, as children
 * added later stay hidden until shown themselves.
 */
#include "bench/ReferenceChrome.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>

QFont PixelFont(const char* family, int pixels, bool bold)
{
    QFont font(family);
    // Pixels rather than points, so that the text fits the fixed coordinates below whatever the
    // screen's DPI.
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

void RegisterTahoma()
{
    // Needs the application object to exist; without these files Qt's font matching picks a
    // substitute.
    for (const char* file : {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"})
        if (QFile::exists(file))
            QFontDatabase::addApplicationFont(file);
}

void AddHeading(QWidget& window, const char* title)
{
    window.setWindowTitle(title);
    window.resize(407, 376);
    auto* heading = new QLabel(QString::fromUtf8("Mřížkovka"), &window);
    heading->setFont(PixelFont("Tahoma", 32, false));
    heading->move(88, 0);
}

QLabel* AddControls(QWidget& window)
{
    auto* newGame = new QPushButton(QString::fromUtf8("Nová hra"), &window);
    newGame->setFont(PixelFont("Tahoma", 12, true));
    // A 285-pixel board placed at x = 10 ends at 295, so 304 clears it.
    newGame->setGeometry(304, 40, 81, 25);
    auto* end = new QPushButton("Konec", &window);
    end->setFont(PixelFont("Tahoma", 12, true));
    end->setGeometry(304, 72, 81, 25);
    auto* label = new QLabel(QString::fromUtf8("Hraje hráč:"), &window);
    label->setFont(PixelFont("Tahoma", 16, true));
    label->move(304, 112);
    auto* turn = new QLabel("1", &window);
    turn->setFont(PixelFont("Tahoma", 21, true));
    turn->move(336, 136);
    return turn;
}
