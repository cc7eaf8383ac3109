#include "vcl/qt/FontRegistry.h"

#include "vcl/qt/MarkedRegular.h"

#include <QFile>
#include <QFontDatabase>
#include <QMap>

#include <string_view>
#include <tuple>

namespace {

// By lower-case family: filled as the application starts, emptied before Qt ends, read on the
// GUI thread only.
QMap<QString, std::shared_ptr<const FreeTypeFace>>& BoldSpacingFiles()
{
    static QMap<QString, std::shared_ptr<const FreeTypeFace>> files;
    return files;
}

// By lower-case family, the faces registered with Qt, filled and read as the bold files are.
QMap<QString, QList<std::shared_ptr<const FreeTypeFace>>>& RegisteredFaces()
{
    static QMap<QString, QList<std::shared_ptr<const FreeTypeFace>>> faces;
    return faces;
}

// Letters with ink that any face of a Latin font draws: plain and accented Latin letters and a
// digit, as the forms' Central European character set writes them.
constexpr std::u32string_view SampleLetters = U"HnoX0áčř";
// The letters whose outline boxes tell a bold face from the regular one.
constexpr std::u32string_view WeightLetters = U"Hno";
static_assert(WeightLetters.size() == std::tuple_size_v<decltype(CheckedFace::WeightBoxes)>);

// True when the bold face only spaces the regular outlines wider: then Qt, which emboldens
// only a family without a bold face, would draw bold text as regular.
bool HasRegularOutlines(const CheckedFace& regular, const CheckedFace& bold)
{
    return regular.Face.UnitsPerEm() == bold.Face.UnitsPerEm() && regular.WeightBoxes == bold.WeightBoxes;
}

void TellDamaged(const QString& path, FontRegistration& registration)
{
    registration.Damaged << path;
    qWarning("The font file %s cannot draw text and is not used", qUtf8Printable(path));
}

// A file that is there: usable, or told as damaged and left out.
std::optional<CheckedFace> FaceOrDamaged(const QString& path, FontRegistration& registration)
{
    if (!QFile::exists(path))
        return std::nullopt;
    // FreeType maps the file: only the pages of the tables looked at are read.
    std::optional<CheckedFace> face = UsableFace(FreeTypeFace::Open(path));
    if (!face)
        TellDamaged(path, registration);
    return face;
}

// Registers a file that the checks passed; one that Qt cannot load after all is told as damaged.
bool Registered(int id, const QString& path, FontRegistration& registration)
{
    if (id < 0)
        TellDamaged(path, registration);
    return id >= 0;
}

// The bold file as the family's regular face: its weight and style marked regular, so that Qt
// emboldens it for bold text.
bool RegisteredAsRegular(const QString& path, FontRegistration& registration)
{
    QFile file(path);
    std::optional<QByteArray> regular;
    if (file.open(QIODevice::ReadOnly))
        regular = MarkedRegular(file.readAll());
    return Registered(regular ? QFontDatabase::addApplicationFontFromData(*regular) : -1, path, registration);
}

} // namespace

std::optional<CheckedFace> UsableFace(std::optional<FreeTypeFace> face)
{
    if (!face)
        return std::nullopt;
    CheckedFace checked{std::move(*face), {}};
    for (const char32_t letter : SampleLetters) {
        const unsigned glyph = checked.Face.GlyphOf(letter);
        const std::optional<GlyphBox> box = glyph == 0 ? std::nullopt : checked.Face.OutlineBox(glyph);
        if (!box)
            return std::nullopt;
        if (const auto at = WeightLetters.find(letter); at != std::u32string_view::npos)
            checked.WeightBoxes[at] = *box;
    }
    return checked;
}

FontRegistration RegisterFontFiles(const FontFiles& files)
{
    FontRegistration registration;
    std::optional<CheckedFace> regular = FaceOrDamaged(files.Regular, registration);
    std::optional<CheckedFace> bold = FaceOrDamaged(files.Bold, registration);
    const bool boldSpacesRegular = regular && bold && HasRegularOutlines(*regular, *bold);
    // The faces kept for their tables: each one Qt may draw the family with.
    QList<std::shared_ptr<const FreeTypeFace>>& registered = RegisteredFaces()[files.Family.toLower()];
    if (regular) {
        registration.Regular =
            Registered(QFontDatabase::addApplicationFont(files.Regular), files.Regular, registration);
        if (registration.Regular)
            registered.append(std::make_shared<const FreeTypeFace>(std::move(regular->Face)));
    }
    if (!bold)
        return registration;
    auto boldFace = std::make_shared<const FreeTypeFace>(std::move(bold->Face));
    if (registration.Regular && !boldSpacesRegular) {
        registration.Bold = Registered(QFontDatabase::addApplicationFont(files.Bold), files.Bold, registration);
        if (registration.Bold)
            registered.append(std::move(boldFace));
        return registration;
    }
    if (!registration.Regular) {
        registration.BoldAsRegular = RegisteredAsRegular(files.Bold, registration);
        if (!registration.BoldAsRegular)
            return registration;
        // Marked regular in memory, the file keeps its Windows metrics.
        registered.append(boldFace);
    }
    BoldSpacingFiles().insert(files.Family.toLower(), std::move(boldFace));
    registration.BoldSpacing = true;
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
    BoldSpacingFiles().clear();
    RegisteredFaces().clear();
}

std::shared_ptr<const FreeTypeFace> BoldSpacingFile(const QString& family)
{
    return BoldSpacingFiles().value(family.toLower());
}

std::shared_ptr<const FreeTypeFace> RegisteredFace(const QString& family, const QString& style)
{
    const QList<std::shared_ptr<const FreeTypeFace>> faces = RegisteredFaces().value(family.toLower());
    for (const std::shared_ptr<const FreeTypeFace>& face : faces)
        if (face->StyleName().compare(style, Qt::CaseInsensitive) == 0)
            return face;
    // Qt has no other face of the family to draw it with: fontconfig did not list the family.
    return faces.size() == 1 ? faces.constFirst() : nullptr;
}
