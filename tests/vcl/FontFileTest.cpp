// A font file's face as FreeType opens it for the check, and the check itself, against what
// Qt (through its own FreeType face) makes of the same bytes: the glyph of each character, the
// advances, and whether each sample letter has an outline, for Wine's Tahoma whole and for
// copies damaged at random; and the bold file marked regular.
#include "vcl/qt/FontRegistry.h"
#include "vcl/qt/FreeTypeFace.h"
#include "vcl/qt/MarkedRegular.h"

#include <QFile>
#include <QFont>
#include <QPainterPath>
#include <QRawFont>

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const WineFonts[] = {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"};
constexpr std::u32string_view SampleLetters = U"HnoX0áčř";

QByteArray Contents(const char* path)
{
    QFile file(QString::fromLatin1(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

unsigned Number(const QByteArray& file, qsizetype at, int bytes)
{
    unsigned value = 0;
    for (int i = 0; i < bytes; ++i)
        value = (value << 8) | static_cast<unsigned char>(file[at + i]);
    return value;
}

// The face opened from the file's path, as the registry opens it, and from its bytes, as the
// damaged copies are opened.
TEST(FreeTypeFace, ReadsWinesTahomaAsQtDoes)
{
    for (const char* path : WineFonts) {
        const QByteArray file = Contents(path);
        ASSERT_FALSE(file.isEmpty()) << "fonts-wine is not installed";
        // At a pixel size of one em, Qt's unhinted advances are in font units.
        const QRawFont qt(file, 1, QFont::PreferNoHinting);
        const QRawFont units(file, qt.unitsPerEm(), QFont::PreferNoHinting);
        const std::optional<FreeTypeFace> faces[] = {FreeTypeFace::Open(QString::fromLatin1(path)), FreeTypeFace::Open(file)};
        for (const std::optional<FreeTypeFace>& face : faces) {
            ASSERT_TRUE(face) << path;
            ASSERT_EQ(face->UnitsPerEm(), static_cast<int>(qt.unitsPerEm()));
            for (char32_t character = 0x20; character < 0x250; ++character) {
                const QString text = QString::fromUcs4(&character, 1);
                const quint32 glyph = units.glyphIndexesForString(text).value(0);
                ASSERT_EQ(face->GlyphOf(character), glyph) << path << " U+" << std::hex << unsigned(character);
                if (glyph != 0) {
                    EXPECT_EQ(face->AdvanceOf(glyph), units.advancesForGlyphIndexes({glyph}).value(0).x())
                        << path << " U+" << std::hex << unsigned(character);
                }
            }
            for (const char32_t unmapped : {U'\u4E00', U'\U0001F600', U'\U0010FFFF'})
                EXPECT_EQ(face->GlyphOf(unmapped), 0U);
            for (const char32_t letter : SampleLetters) {
                const unsigned glyph = face->GlyphOf(letter);
                const std::optional<GlyphBox> box = face->OutlineBox(glyph);
                ASSERT_TRUE(box) << path;
                // The box holds Qt's outline at one em, whose y axis points down; Qt's cubic
                // control points lie between the quadratic ones and the curve, so the box
                // reaches beyond them by less than half their extent.
                const auto real = [](long value) { return static_cast<qreal>(value); };
                const QRectF ours(QPointF(real(box->XMin), -real(box->YMax)), QPointF(real(box->XMax), -real(box->YMin)));
                const QPainterPath qts = units.pathForGlyph(glyph);
                EXPECT_TRUE(ours.contains(qts.controlPointRect())) << path;
                const QRectF hull = qts.controlPointRect();
                EXPECT_TRUE(hull.adjusted(-hull.width() / 2, -hull.height() / 2, hull.width() / 2, hull.height() / 2).contains(ours))
                    << path;
            }
            EXPECT_FALSE(face->OutlineBox(face->GlyphOf(U' '))) << "a space has no outline";
            EXPECT_FALSE(face->OutlineBox(0xFFFF)) << "no such glyph";
            EXPECT_EQ(face->AdvanceOf(0xFFFF), 0) << "no such glyph";
        }
    }
    EXPECT_FALSE(FreeTypeFace::Open(QStringLiteral("/nonexistent/tahoma.ttf")));
    EXPECT_FALSE(FreeTypeFace::Open(QByteArray()));
    EXPECT_FALSE(FreeTypeFace::Open(Contents(WineFonts[0]).left(4096)));
}

// Wine's Tahoma lists one Unicode subtable twice, as (0, 3) and (3, 1). In this copy the first
// is marked as a map for every plane, which FreeType would choose, and the last, which Qt
// reads, names the Macintosh subtable, which has no 'č': the face must read characters as Qt.
TEST(FreeTypeFace, ReadsCharactersThroughTheMapQtReads)
{
    QByteArray file = Contents(WineFonts[0]);
    ASSERT_FALSE(file.isEmpty()) << "fonts-wine is not installed";
    qsizetype cmap = 0;
    for (unsigned table = 0; table < Number(file, 4, 2); ++table)
        if (file.mid(12 + 16 * table, 4) == "cmap")
            cmap = Number(file, 12 + 16 * table + 8, 4);
    ASSERT_EQ(Number(file, cmap + 4, 4), 0x00000003U) << "the first map is no longer (0, 3)";
    ASSERT_EQ(Number(file, cmap + 12, 4), 0x00010000U) << "the second map is no longer (1, 0)";
    ASSERT_EQ(Number(file, cmap + 20, 4), 0x00030001U) << "the last map is no longer (3, 1)";
    file[cmap + 7] = 4; // (0, 4): all planes
    file.replace(cmap + 24, 4, file.mid(cmap + 16, 4)); // (3, 1) at the Macintosh subtable

    const std::optional<FreeTypeFace> face = FreeTypeFace::Open(file);
    ASSERT_TRUE(face);
    const QRawFont qt(file, 64, QFont::PreferNoHinting);
    ASSERT_EQ(qt.glyphIndexesForString(QStringLiteral("č")).value(0), 0U) << "Qt reads another map";
    for (const char32_t letter : SampleLetters)
        EXPECT_EQ(face->GlyphOf(letter), qt.glyphIndexesForString(QString::fromUcs4(&letter, 1)).value(0))
            << "U+" << std::hex << unsigned(letter);
    EXPECT_FALSE(UsableFace(FreeTypeFace::Open(file)));
}

// The Windows metrics as ttx shows both of Wine's Tahoma files: usWinAscent 2049 and
// usWinDescent 423 of 2048 units per em, where the typographic ascent that Qt follows is 1566.
// A copy whose OS/2 table is listed under another tag has none.
TEST(FreeTypeFace, ReadsTheWindowsMetricsFromTheOS2Table)
{
    for (const char* path : WineFonts) {
        QByteArray file = Contents(path);
        ASSERT_FALSE(file.isEmpty()) << "fonts-wine is not installed";
        const std::optional<FreeTypeFace> face = FreeTypeFace::Open(QString::fromLatin1(path));
        ASSERT_TRUE(face) << path;
        EXPECT_EQ(face->WinMetrics(), (WindowsMetrics{2049, 423, 2048})) << path;

        const qsizetype tag = file.indexOf("OS/2");
        ASSERT_TRUE(tag >= 12 && tag < 12 + 16 * Number(file, 4, 2)) << "OS/2 is not in the table list";
        file.replace(tag, 4, "os/2");
        const std::optional<FreeTypeFace> without = FreeTypeFace::Open(file);
        ASSERT_TRUE(without) << path;
        EXPECT_EQ(without->WinMetrics(), std::nullopt) << path;
    }
}

TEST(FontFile, MarkedRegularIsTheRegularFaceToQt)
{
    const QByteArray bold = Contents(WineFonts[1]);
    ASSERT_FALSE(bold.isEmpty()) << "fonts-wine is not installed";
    ASSERT_EQ(QRawFont(bold, 16).weight(), QFont::Bold);
    const std::optional<QByteArray> marked = MarkedRegular(bold);
    ASSERT_TRUE(marked);
    EXPECT_EQ(QRawFont(*marked, 16).weight(), QFont::Normal);
    EXPECT_EQ(QRawFont(*marked, 16).style(), QFont::StyleNormal);
    EXPECT_EQ(marked->size(), bold.size());
    EXPECT_TRUE(UsableFace(FreeTypeFace::Open(*marked)));
    EXPECT_FALSE(MarkedRegular(bold.left(200)));
    EXPECT_FALSE(MarkedRegular(QByteArray()));
}

// A change to a copy of the file: a byte set, or the file cut short.
struct Change {
    qsizetype At;
    int Byte; // -1: the file ends at At
};

std::string Describe(const std::vector<Change>& changes)
{
    std::ostringstream out;
    for (const Change& change : changes)
        out << (change.Byte < 0 ? " cut at " : " byte ") << change.At << (change.Byte < 0 ? "" : " = ")
            << (change.Byte < 0 ? std::string() : std::to_string(change.Byte)) << ";";
    return out.str();
}

QByteArray Applied(QByteArray file, const std::vector<Change>& changes)
{
    for (const Change& change : changes) {
        if (change.Byte < 0)
            file.truncate(std::min(file.size(), change.At));
        else if (change.At < file.size())
            file[change.At] = static_cast<char>(change.Byte);
    }
    return file;
}

// Empty when the check and Qt agree on the copy; else what they disagree on. Where the check
// takes the copy for whole, Qt must give each sample letter the same glyph and an outline.
std::string Disagreement(const QByteArray& copy)
{
    const std::optional<CheckedFace> checked = UsableFace(FreeTypeFace::Open(copy));
    if (!checked)
        return {};
    const QRawFont qt(copy, 64, QFont::PreferNoHinting);
    if (!qt.isValid())
        return "the check takes a file that Qt cannot load";
    for (const char32_t letter : SampleLetters) {
        const quint32 glyph = qt.glyphIndexesForString(QString::fromUcs4(&letter, 1)).value(0);
        const unsigned ours = checked->Face.GlyphOf(letter);
        if (glyph == 0)
            return "Qt has no glyph for U+" + QString::number(letter, 16).toStdString();
        if (glyph != ours)
            return "glyph " + std::to_string(ours) + " against Qt's " + std::to_string(glyph);
        if (qt.pathForGlyph(glyph).isEmpty())
            return "glyph " + std::to_string(glyph) + " has no outline in Qt";
    }
    return {};
}

// The bytes the check stands on: the table list, the tables FreeType reads as it opens the
// face, and the 'glyf' entries of the sample letters.
std::vector<std::pair<qsizetype, qsizetype>> ReadRanges(const QByteArray& file)
{
    const unsigned tables = Number(file, 4, 2);
    std::vector<std::pair<qsizetype, qsizetype>> ranges{{0, 12 + 16 * static_cast<qsizetype>(tables)}};
    qsizetype loca = 0, glyf = 0;
    for (unsigned table = 0; table < tables; ++table) {
        const qsizetype entry = 12 + 16 * static_cast<qsizetype>(table);
        const QByteArray tag = file.mid(entry, 4);
        const qsizetype offset = Number(file, entry + 8, 4), length = Number(file, entry + 12, 4);
        if (tag == "head" || tag == "maxp" || tag == "hhea" || tag == "cmap" || tag == "loca")
            ranges.emplace_back(offset, std::min<qsizetype>(length, 4096));
        if (tag == "loca")
            loca = offset;
        if (tag == "glyf")
            glyf = offset;
    }
    const QRawFont qt(file, 64);
    for (const char32_t letter : SampleLetters) {
        const quint32 glyph = qt.glyphIndexesForString(QString::fromUcs4(&letter, 1)).value(0);
        // Wine's Tahoma has short offsets: half the byte offset, two bytes each.
        const qsizetype start = 2 * Number(file, loca + 2 * glyph, 2), end = 2 * Number(file, loca + 2 * glyph + 2, 2);
        ranges.emplace_back(glyf + start, end - start);
    }
    return ranges;
}

// Seeded copies of Wine's Tahoma, each with a few bytes changed where the check looks, or cut
// short: nothing may read outside the copy (the sanitizers watch), and a copy that the check
// takes for whole must draw every sample letter in Qt. A failure prints its seed and the fewest
// changes that still fail.
TEST(FontFile, DamagedCopiesThatTheCheckTakesDrawInQt)
{
    for (const char* path : WineFonts) {
        const QByteArray original = Contents(path);
        ASSERT_FALSE(original.isEmpty()) << "fonts-wine is not installed";
        const auto ranges = ReadRanges(original);
        for (unsigned seed = 1; seed <= 3000; ++seed) {
            std::mt19937 random(seed);
            std::vector<Change> changes;
            const int count = 1 + static_cast<int>(random() % 4);
            for (int i = 0; i < count; ++i) {
                const auto& [start, length] = ranges[random() % ranges.size()];
                const qsizetype at = start + static_cast<qsizetype>(random() % std::max<qsizetype>(length, 1));
                changes.push_back({at, random() % 16 == 0 ? -1 : static_cast<int>(random() % 256)});
            }
            if (Disagreement(Applied(original, changes)).empty())
                continue;
            // The fewest changes: drop each that the failure does not need.
            for (std::size_t i = changes.size(); i-- > 0;) {
                std::vector<Change> fewer = changes;
                fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(i));
                if (!Disagreement(Applied(original, fewer)).empty())
                    changes = fewer;
            }
            FAIL() << path << ", seed " << seed << ":" << Describe(changes) << " "
                   << Disagreement(Applied(original, changes));
        }
    }
}

} // namespace
