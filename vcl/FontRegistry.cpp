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

// Filled once, as the application starts; read on the GUI thread only.
QMap<QString, QString>& BoldMetricsFiles()
{
    static QMap<QString, QString> files;
    return files;
}

// True when the bold file only spaces the regular outlines wider: then Qt, which emboldens
// only a family without a bold face, would draw bold text as regular.
bool HasRegularOutlines(const QString& regularFile, const QString& boldFile)
{
    const QRawFont regular(regularFile, 64), bold(boldFile, 64);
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
        if (HasRegularOutlines(font.regular, font.bold))
            BoldMetricsFiles().insert(family.toLower(), font.bold);
        else
            QFontDatabase::addApplicationFont(font.bold);
    }
}

QString BoldMetricsFile(const QString& family)
{
    return BoldMetricsFiles().value(family.toLower());
}
