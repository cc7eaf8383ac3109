// A font file's first face as FreeType reads it. FreeType's checks take the file apart, any
// bytes at all, and its errors become "none" here. The face is freed with its holder, and the
// FreeType library that the faces share with the last of them; faces are made and used on the
// GUI thread only, as FreeType allows one thread at a time in a library.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

struct FT_LibraryRec_;
struct FT_FaceRec_;

// A glyph's outline box in font units.
struct GlyphBox {
    long XMin = 0, YMin = 0, XMax = 0, YMax = 0;
    bool operator==(const GlyphBox&) const = default;
};

// The heights Windows lays text out with: OS/2 usWinAscent and usWinDescent, in font units of
// UnitsPerEm.
struct WindowsMetrics {
    int Ascent = 0, Descent = 0, UnitsPerEm = 0;
    bool operator==(const WindowsMetrics&) const = default;
};

class FreeTypeFace {
public:
    // The face of the file at path (the index-th of a collection, with fontconfig's named
    // instance in its upper bits), which FreeType maps itself, or of bytes in memory, which the
    // face keeps. None where FreeType cannot open it, or it is not scalable, has no units per
    // em or no Unicode character map.
    static std::optional<FreeTypeFace> Open(const QString& path, long index = 0);
    static std::optional<FreeTypeFace> Open(QByteArray bytes);

    int UnitsPerEm() const;
    // The style name FreeType reads from the naming table, as fontconfig and Qt name the face.
    QString StyleName() const;
    // None for a face without an OS/2 table.
    std::optional<WindowsMetrics> WinMetrics() const;
    // The glyph that draws a character, through the Unicode character map Qt takes (the last
    // one in the file); 0, the missing glyph, where it has none.
    unsigned GlyphOf(char32_t character) const;
    // A glyph's advance width in font units; 0 where FreeType cannot read it.
    int AdvanceOf(unsigned glyph) const;
    // The box of a glyph's outline in font units, where FreeType loads the outline and one of
    // its contours spreads in both directions (it draws ink). None for a glyph without.
    std::optional<GlyphBox> OutlineBox(unsigned glyph) const;

private:
    FreeTypeFace() = default;

    struct Release {
        void operator()(FT_FaceRec_* face) const;
    };
    // A face without its FreeType face yet, with the library it is to be made in; none where
    // FreeType has no library.
    static std::optional<FreeTypeFace> Unopened();
    // The opened face, if it is of use here.
    static std::optional<FreeTypeFace> Usable(FreeTypeFace opened);

    // Declared in the order they are made, so the face goes first, then the library if no other
    // face has it, then the bytes the face reads.
    QByteArray bytes_;
    std::shared_ptr<FT_LibraryRec_> library_;
    std::unique_ptr<FT_FaceRec_, Release> face_;
};
