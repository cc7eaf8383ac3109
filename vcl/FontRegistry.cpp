#include "vcl/FontRegistry.h"

#include <QFile>
#include <QFontDatabase>
#include <QMap>
#include <QPainterPath>
#include <QRawFont>
#include <QStringList>

namespace {

struct FontFiles {
    const char* family;
    const char* regular;
    const char* bold;
};

// By lower-case family: filled as the application starts, emptied before Qt ends, read on the
// GUI thread only.
QMap<QString, QRawFont>& BoldSpacingFonts()
{
    static QMap<QString, QRawFont> fonts;
    return fonts;
}

// True when the bold face only spaces the regular outlines wider: then Qt, which emboldens
// only a family without a bold face, would draw bold text as regular.
bool HasRegularOutlines(const QRawFont& regular, const QRawFont& bold)
{
    if (!regular.isValid() || !bold.isValid())
        return false;
    for (const QChar letter : QStringLiteral("Hno")) {
        const quint32 regularGlyph = regular.glyphIndexesForString(letter).value(0);
        const quint32 boldGlyph = bold.glyphIndexesForString(letter).value(0);
        if (regular.pathForGlyph(regularGlyph).boundingRect() != bold.pathForGlyph(boldGlyph).boundingRect())
            return false;
    }
    return true;
}

} // namespace

void RegisterMissingFonts()
{
    // Debian's fonts-wine installs Tahoma into Wine's own folder, which fontconfig does not
    // search. Without the files, fontconfig's substitute (a close sans-serif) is used.
    const FontFiles known[] = {
        {"Tahoma", "/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"},
    };
    // The list of families comes from the font database that font matching builds anyway;
    // hasFamily() would also ask fontconfig to resolve aliases, which costs start-up time.
    const QStringList families = QFontDatabase::families();
    for (const FontFiles& font : known) {
        const QString family = QString::fromLatin1(font.family);
        if (families.contains(family, Qt::CaseInsensitive) || !QFile::exists(font.regular))
            continue;
        QFontDatabase::addApplicationFont(font.regular);
        if (!QFile::exists(font.bold))
            continue;
        const QRawFont bold(QString::fromLatin1(font.bold), 64);
        if (HasRegularOutlines(QRawFont(QString::fromLatin1(font.regular), 64), bold))
            BoldSpacingFonts().insert(family.toLower(), bold);
        else
            QFontDatabase::addApplicationFont(font.bold);
    }
}

void ForgetRegisteredFonts()
{
    BoldSpacingFonts().clear();
}

QRawFont BoldSpacingFont(const QString& family, qreal pixelSize)
{
    QRawFont font = BoldSpacingFonts().value(family.toLower());
    if (font.isValid())
        font.setPixelSize(pixelSize);
    return font;
}
