#include "vcl/qt/FontconfigMetrics.h"

#include <QHash>

#include <fontconfig/fontconfig.h>

#include <dlfcn.h>

namespace {

// Fontconfig's functions as Qt's font database loaded them, looked up once when first needed,
// so that fontconfig costs nothing at start (see vcl/CMakeLists.txt).
struct Fontconfig {
    decltype(&FcPatternCreate) PatternCreate = nullptr;
    decltype(&FcPatternDestroy) PatternDestroy = nullptr;
    decltype(&FcPatternAddString) PatternAddString = nullptr;
    decltype(&FcPatternGetString) PatternGetString = nullptr;
    decltype(&FcPatternGetInteger) PatternGetInteger = nullptr;
    decltype(&FcObjectSetCreate) ObjectSetCreate = nullptr;
    decltype(&FcObjectSetAdd) ObjectSetAdd = nullptr;
    decltype(&FcObjectSetDestroy) ObjectSetDestroy = nullptr;
    decltype(&FcFontList) FontList = nullptr;
    decltype(&FcFontSetDestroy) FontSetDestroy = nullptr;
};

template <typename Function>
bool Find(Function& function, const char* name)
{
    function = reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
    return function != nullptr;
}

// None where the process has no fontconfig: Qt then found no face through it.
const Fontconfig* Loaded()
{
    static const std::optional<Fontconfig> loaded = []() -> std::optional<Fontconfig> {
        Fontconfig fc;
        if (!Find(fc.PatternCreate, "FcPatternCreate") || !Find(fc.PatternDestroy, "FcPatternDestroy") ||
            !Find(fc.PatternAddString, "FcPatternAddString") || !Find(fc.PatternGetString, "FcPatternGetString") ||
            !Find(fc.PatternGetInteger, "FcPatternGetInteger") || !Find(fc.ObjectSetCreate, "FcObjectSetCreate") ||
            !Find(fc.ObjectSetAdd, "FcObjectSetAdd") || !Find(fc.ObjectSetDestroy, "FcObjectSetDestroy") ||
            !Find(fc.FontList, "FcFontList") || !Find(fc.FontSetDestroy, "FcFontSetDestroy"))
            return std::nullopt;
        return fc;
    }();
    return loaded ? &*loaded : nullptr;
}

// The face's first value of a string property, as Qt names the face by it.
QString FirstString(const Fontconfig& fc, FcPattern* face, const char* property)
{
    FcChar8* value = nullptr;
    return fc.PatternGetString(face, property, 0, &value) == FcResultMatch
               ? QString::fromUtf8(reinterpret_cast<const char*>(value))
               : QString();
}

} // namespace

QList<FaceFile> FontconfigFaceFiles(const QString& family, const QString& style)
{
    QList<FaceFile> files;
    const Fontconfig* fc = Loaded();
    if (!fc)
        return files;
    // A list, not a match: no substitution, no sorting by closeness, only the faces that carry
    // both names among theirs, in the configuration Qt has loaded already.
    FcPattern* pattern = fc->PatternCreate();
    FcObjectSet* properties = fc->ObjectSetCreate();
    if (!pattern || !properties) {
        if (pattern)
            fc->PatternDestroy(pattern);
        if (properties)
            fc->ObjectSetDestroy(properties);
        return files;
    }
    for (const char* property : {FC_FAMILY, FC_STYLE, FC_FILE, FC_INDEX})
        fc->ObjectSetAdd(properties, property);
    fc->PatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.toUtf8().constData()));
    fc->PatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8*>(style.toUtf8().constData()));
    FcFontSet* faces = fc->FontList(nullptr, pattern, properties);
    fc->ObjectSetDestroy(properties);
    fc->PatternDestroy(pattern);
    for (int at = 0; faces && at < faces->nfont; ++at) {
        FcPattern* face = faces->fonts[at];
        // A face named so only in its further names is another face to Qt: DejaVu Sans
        // Condensed lists "DejaVu Sans" and "Book" after its own names.
        FcChar8* path = nullptr;
        int index = 0;
        if (FirstString(*fc, face, FC_FAMILY) != family || FirstString(*fc, face, FC_STYLE) != style ||
            fc->PatternGetString(face, FC_FILE, 0, &path) != FcResultMatch)
            continue;
        fc->PatternGetInteger(face, FC_INDEX, 0, &index);
        files.append({QString::fromUtf8(reinterpret_cast<const char*>(path)), index});
    }
    if (faces)
        fc->FontSetDestroy(faces);
    return files;
}

std::optional<WindowsMetrics> FontconfigWindowsMetrics(const QString& family, const QString& style)
{
    // By family and style: each face is looked up and opened once, however many fonts use it.
    static QHash<QString, std::optional<WindowsMetrics>> known;
    const QString key = family + QLatin1Char('\n') + style;
    if (const auto found = known.constFind(key); found != known.constEnd())
        return *found;
    std::optional<WindowsMetrics> metrics;
    const QList<FaceFile> files = FontconfigFaceFiles(family, style);
    for (const FaceFile& file : files) {
        const std::optional<FreeTypeFace> face = FreeTypeFace::Open(file.Path, file.Index);
        const std::optional<WindowsMetrics> these = face ? face->WinMetrics() : std::nullopt;
        if (!these || (metrics && *these != *metrics)) {
            metrics.reset();
            break;
        }
        metrics = these;
    }
    known.insert(key, metrics);
    return metrics;
}
