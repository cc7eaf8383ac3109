#include "vcl/FontRegistry.h"

#include <QFile>
#include <QFontDatabase>
#include <QMap>
#include <QPainterPath>

namespace {

// By lower-case family: filled as the application starts, emptied before Qt ends, read on the
// GUI thread only.
QMap<QString, QRawFont>& BoldSpacingFonts()
{
    static QMap<QString, QRawFont> fonts;
    return fonts;
}

// Letters with ink that any face of a Latin font draws: plain and accented Latin letters and a
// digit, as the forms' Central European character set writes them.
const QString SampleLetters = QStringLiteral("HnoX0áčř");

// The face in a file, if it draws the sample letters: a file that is cut short, overwritten or
// not a font at all may still load, and then draws nothing or fails glyph by glyph.
QRawFont UsableFace(const QString& path)
{
    const QRawFont face(path, 64);
    if (!face.isValid())
        return {};
    const QList<quint32> glyphs = face.glyphIndexesForString(SampleLetters);
    if (glyphs.size() != SampleLetters.size())
        return {};
    for (const quint32 glyph : glyphs)
        if (glyph == 0 || face.pathForGlyph(glyph).isEmpty())
            return {};
    return face;
}

// True when the bold face only spaces the regular outlines wider: then Qt, which emboldens
// only a family without a bold face, would draw bold text as regular.
bool HasRegularOutlines(const QRawFont& regular, const QRawFont& bold)
{
    for (const QChar letter : QStringLiteral("Hno")) {
        const quint32 regularGlyph = regular.glyphIndexesForString(letter).value(0);
        const quint32 boldGlyph = bold.glyphIndexesForString(letter).value(0);
        if (regular.pathForGlyph(regularGlyph).boundingRect() != bold.pathForGlyph(boldGlyph).boundingRect())
            return false;
    }
    return true;
}

// A file that is there: usable, or told as damaged and left out.
QRawFont FaceOrDamaged(const QString& path, FontRegistration& registration)
{
    if (!QFile::exists(path))
        return {};
    QRawFont face = UsableFace(path);
    if (!face.isValid()) {
        registration.Damaged << path;
        qWarning("The font file %s cannot draw text and is not used", qUtf8Printable(path));
    }
    return face;
}

} // namespace

FontRegistration RegisterFontFiles(const FontFiles& files)
{
    FontRegistration registration;
    const QRawFont regular = FaceOrDamaged(files.Regular, registration);
    const QRawFont bold = FaceOrDamaged(files.Bold, registration);
    if (regular.isValid())
        registration.Regular = QFontDatabase::addApplicationFont(files.Regular) >= 0;
    if (!bold.isValid())
        return registration;
    if (registration.Regular && HasRegularOutlines(regular, bold)) {
        BoldSpacingFonts().insert(files.Family.toLower(), bold);
        registration.BoldSpacing = true;
    } else {
        registration.Bold = QFontDatabase::addApplicationFont(files.Bold) >= 0;
    }
    return registration;
}

void RegisterMissingFonts()
{
    // Debian's fonts-wine installs Tahoma into Wine's own folder, which fontconfig does not
    // search. Without the files, fontconfig's substitute (a close sans-serif) is used.
    const FontFiles known[] = {
        {QStringLiteral("Tahoma"), QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"),
         QStringLiteral("/usr/share/wine/fonts/tahomabd.ttf")},
    };
    // The list of families comes from the font database that font matching builds anyway;
    // hasFamily() would also ask fontconfig to resolve aliases, which costs start-up time.
    const QStringList families = QFontDatabase::families();
    for (const FontFiles& font : known)
        if (!families.contains(font.Family, Qt::CaseInsensitive))
            RegisterFontFiles(font);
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
