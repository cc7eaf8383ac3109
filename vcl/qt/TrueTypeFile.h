// What a TrueType font file holds, read from its own tables with every offset checked against
// the file: no font engine is made, and a damaged file is told from a sound one without one.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>
#include <vector>

// A glyph's outline box in font units, as its 'glyf' entry gives it.
struct GlyphBox {
    int XMin = 0, YMin = 0, XMax = 0, YMax = 0;
    bool operator==(const GlyphBox&) const = default;
};

class TrueTypeFile {
public:
    // The file's tables: none when the file is not a TrueType font with outlines, or its
    // table list, 'head', 'maxp', 'hhea', 'hmtx', 'cmap' or 'loca' lies outside it or
    // contradicts itself. What is kept is the character map and the advances, not the file.
    static std::optional<TrueTypeFile> Read(QByteArrayView file);

    // The file with its weight and style marked regular ('OS/2' weight class and selection,
    // 'head' style bits): fontconfig and FreeType then take it for the regular face, and Qt
    // emboldens it for bold text. None when the file has neither table whole.
    static std::optional<QByteArray> MarkedRegular(QByteArray file);

    int UnitsPerEm() const { return unitsPerEm_; }
    // The glyph that draws a character; 0, the missing glyph, where the font has none.
    unsigned GlyphOf(char32_t character) const;
    // A glyph's advance width in font units.
    int AdvanceOf(unsigned glyph) const;
    // The box of a glyph's outline when the outline in file, the file that was read, is
    // whole (every point, and every part of a composite glyph, inside the glyph's entry) and
    // encloses ink. None for a glyph without contours.
    std::optional<GlyphBox> OutlineBox(QByteArrayView file, unsigned glyph) const;

private:
    struct Outline {
        GlyphBox Box;
        qsizetype Points = 0;
        bool Ink = false; // a contour whose points spread in both directions
    };
    std::optional<Outline> OutlineOf(QByteArrayView file, unsigned glyph, int depth) const;
    // Replaces the character map with a format 4 or 12 subtable's; throws on a damaged one.
    void ReadCharacterMap(QByteArrayView subtable);

    // The Unicode character map as ranges of characters, each mapped to consecutive glyphs
    // from First (format 12), or through the offset and glyph list of format 4.
    struct Segment {
        char32_t Start = 0, End = 0;
        bool Sequential = false;          // format 12
        unsigned First = 0;               // format 12: the glyph of Start
        int Delta = 0;                    // format 4: added to the character or the listed glyph
        std::optional<qsizetype> Listed;  // format 4: where the segment's glyphs start in glyphList_
    };
    std::vector<Segment> segments_;
    std::vector<unsigned> glyphList_;
    std::vector<int> advances_;
    int unitsPerEm_ = 0;
    unsigned glyphCount_ = 0;
    bool longOffsets_ = false;
    qsizetype loca_ = 0, glyf_ = 0, glyfLength_ = 0;
};
