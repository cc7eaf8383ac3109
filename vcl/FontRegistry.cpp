#include "vcl/FontRegistry.h"

#include <QFile>
#include <QFontDatabase>
#include <QStringList>

namespace {

struct FontFiles {
    const char* family;
    QStringList files;
};

} // namespace

void RegisterMissingFonts()
{
    // Debian's fonts-wine installs Tahoma into Wine's own folder, which fontconfig does not
    // search. Without the files, fontconfig's substitute (a close sans-serif) is used.
    const FontFiles known[] = {
        {"Tahoma", {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"}},
    };
    // The list of families comes from the font database that font matching builds anyway;
    // hasFamily() would also ask fontconfig to resolve aliases, which costs start-up time.
    const QStringList families = QFontDatabase::families();
    for (const FontFiles& font : known) {
        if (families.contains(QString::fromLatin1(font.family), Qt::CaseInsensitive))
            continue;
        for (const QString& file : font.files)
            if (QFile::exists(file))
                QFontDatabase::addApplicationFont(file);
    }
}
