// A font file's tables read without a font engine, checked against what Qt (through FreeType)
// makes of the same bytes: the glyph of each character, the advances, and whether each sample
// letter has an outline, for Wine's Tahoma whole and for copies damaged at random.
#include "vcl/qt/TrueTypeFile.h"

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

TEST(TrueTypeFile, ReadsWinesTahomaAsQtDoes)
{
    for (const char* path : WineFonts) {
        const QByteArray file = Contents(path);
        ASSERT_FALSE(file.isEmpty()) << "fonts-wine is not installed";
        const std::optional<TrueTypeFile> font = TrueTypeFile::Read(file);
        ASSERT_TRUE(font) << path;
        // At a pixel size of one em, Qt's unhinted advances are in font units.
        const QRawFont qt(file, 1, QFont::PreferNoHinting);
        ASSERT_EQ(font->UnitsPerEm(), static_cast<int>(qt.unitsPerEm()));
        const QRawFont units(file, qt.unitsPerEm(), QFont::PreferNoHinting);
        for (char32_t character = 0x20; character < 0x250; ++character) {
            const QString text = QString::fromUcs4(&character, 1);
            const quint32 glyph = units.glyphIndexesForString(text).value(0);
            ASSERT_EQ(font->GlyphOf(character), glyph) << path << " U+" << std::hex << unsigned(character);
            if (glyph != 0) {
                EXPECT_EQ(font->AdvanceOf(glyph), units.advancesForGlyphIndexes({glyph}).value(0).x())
                    << path << " U+" << std::hex << unsigned(character);
            }
        }
        for (const char32_t unmapped : {U'\u4E00', U'\U0001F600', U'\U0010FFFF'})
            EXPECT_EQ(font->GlyphOf(unmapped), 0U);
        for (const char32_t letter : SampleLetters)
            EXPECT_TRUE(font->OutlineBox(file, font->GlyphOf(letter))) << path;
        EXPECT_FALSE(font->OutlineBox(file, font->GlyphOf(U' '))) << "a space has no outline";
        EXPECT_FALSE(font->OutlineBox(file, 0xFFFF)) << "no such glyph";
    }
}

TEST(TrueTypeFile, MarkedRegularIsTheRegularFaceToQt)
{
    const QByteArray bold = Contents(WineFonts[1]);
    ASSERT_FALSE(bold.isEmpty()) << "fonts-wine is not installed";
    ASSERT_EQ(QRawFont(bold, 16).weight(), QFont::Bold);
    const std::optional<QByteArray> marked = TrueTypeFile::MarkedRegular(bold);
    ASSERT_TRUE(marked);
    EXPECT_EQ(QRawFont(*marked, 16).weight(), QFont::Normal);
    EXPECT_EQ(QRawFont(*marked, 16).style(), QFont::StyleNormal);
    EXPECT_EQ(marked->size(), bold.size());
    EXPECT_TRUE(TrueTypeFile::Read(*marked));
    EXPECT_FALSE(TrueTypeFile::MarkedRegular(bold.left(200)));
    EXPECT_FALSE(TrueTypeFile::MarkedRegular(QByteArray()));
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

// Empty when the reader and Qt agree on the copy; else what they disagree on. Where the reader
// finds every sample letter whole, Qt must give each the same glyph and an outline.
std::string Disagreement(const QByteArray& copy)
{
    const std::optional<TrueTypeFile> font = TrueTypeFile::Read(copy);
    if (!font)
        return {};
    for (const char32_t letter : SampleLetters) {
        const unsigned glyph = font->GlyphOf(letter);
        if (glyph == 0 || !font->OutlineBox(copy, glyph))
            return {};
    }
    const QRawFont qt(copy, 64, QFont::PreferNoHinting);
    if (!qt.isValid())
        return "the reader takes a file that Qt cannot load";
    for (const char32_t letter : SampleLetters) {
        const quint32 glyph = qt.glyphIndexesForString(QString::fromUcs4(&letter, 1)).value(0);
        if (glyph != font->GlyphOf(letter))
            return "glyph " + std::to_string(font->GlyphOf(letter)) + " against Qt's " + std::to_string(glyph);
        if (qt.pathForGlyph(glyph).isEmpty())
            return "glyph " + std::to_string(glyph) + " has no outline in Qt";
    }
    return {};
}

// The bytes the reader looks at: the table list, the tables it reads whole, and the 'glyf'
// entries of the sample letters.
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

// Seeded copies of Wine's Tahoma, each with a few bytes changed where the reader looks, or cut
// short: the reader must never read outside the copy (the sanitizers watch), and a copy that it
// takes for whole must draw every sample letter in Qt. A failure prints its seed and the fewest
// changes that still fail.
TEST(TrueTypeFile, DamagedCopiesThatItTakesDrawInQt)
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
