/*
 * Opens a font from a path or from bytes, and answers questions about its glyphs in unscaled font
 * units. Both ways of opening first obtain the shared FreeType library, then make the face in it,
 * then pass the holder through one check that also selects the character map. Later character
 * lookups depend on that selection. A failure on the way returns none, and the holder's members
 * release whatever was made so far.
 */
#include "vcl/qt/FreeTypeFace.h"

#include <QFile>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <utility>

void FreeTypeFace::Release::operator()(FT_FaceRec_* face) const
{
    FT_Done_Face(face);
}

std::optional<FreeTypeFace> FreeTypeFace::Unopened()
{
    // Made with the first face and freed with the last: a library loads every FreeType module.
    static std::weak_ptr<FT_LibraryRec_> shared;
    FreeTypeFace face;
    // The weak pointer keeps no library alive by itself: while a face lives, its library is
    // reused, and after the last one goes the lock fails and a new library is made.
    face.library_ = shared.lock();
    if (!face.library_) {
        FT_Library library = nullptr;
        if (FT_Init_FreeType(&library) != 0)
            return std::nullopt;
        face.library_.reset(library, FT_Done_FreeType);
        shared = face.library_;
    }
    return face;
}

std::optional<FreeTypeFace> FreeTypeFace::Open(const QString& path, long index)
{
    std::optional<FreeTypeFace> opened = Unopened();
    FT_Face face = nullptr;
    if (!opened || FT_New_Face(opened->library_.get(), QFile::encodeName(path).constData(), index, &face) != 0)
        return std::nullopt;
    // Owned from here on, so a face that Usable turns down is freed with the holder.
    opened->face_.reset(face);
    return Usable(std::move(*opened));
}

std::optional<FreeTypeFace> FreeTypeFace::Open(QByteArray bytes)
{
    std::optional<FreeTypeFace> opened = Unopened();
    if (!opened)
        return std::nullopt;
    // The face reads the bytes in place: they are kept with it, and never written to.
    opened->bytes_ = std::move(bytes);
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(opened->library_.get(), reinterpret_cast<const FT_Byte*>(opened->bytes_.constData()),
                           opened->bytes_.size(), 0, &face) != 0)
        return std::nullopt;
    // Moving the holder is harmless to the face: the byte array's buffer stays at the same
    // address.
    opened->face_.reset(face);
    return Usable(std::move(*opened));
}

std::optional<FreeTypeFace> FreeTypeFace::Usable(FreeTypeFace opened)
{
    FT_Face face = opened.face_.get();
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0)
        return std::nullopt;
    // Qt reads characters through the last Unicode map of the file, where FreeType would
    // prefer one for every plane.
    FT_CharMap unicode = nullptr;
    // There is no break, so a later Unicode map replaces an earlier one: with such maps at 0 and
    // 3, the one at 3 is selected.
    for (FT_Int index = 0; index < face->num_charmaps; ++index)
        if (face->charmaps[index]->encoding == FT_ENCODING_UNICODE)
            unicode = face->charmaps[index];
    if (!unicode || FT_Set_Charmap(face, unicode) != 0)
        return std::nullopt;
    return opened;
}

int FreeTypeFace::UnitsPerEm() const
{
    return face_->units_per_EM;
}

QString FreeTypeFace::StyleName() const
{
    return QString::fromUtf8(face_->style_name);
}

std::optional<WindowsMetrics> FreeTypeFace::WinMetrics() const
{
    // FreeType loads the table with the face, and answers none where the file has none.
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face_.get(), FT_SFNT_OS2));
    if (!os2)
        return std::nullopt;
    return WindowsMetrics{os2->usWinAscent, os2->usWinDescent, face_->units_per_EM};
}

unsigned FreeTypeFace::GlyphOf(char32_t character) const
{
    return FT_Get_Char_Index(face_.get(), character);
}

int FreeTypeFace::AdvanceOf(unsigned glyph) const
{
    FT_Fixed advance = 0;
    // Unscaled, the advance is in font units.
    if (FT_Get_Advance(face_.get(), glyph, FT_LOAD_NO_SCALE, &advance) != 0)
        return 0;
    return static_cast<int>(advance);
}

std::optional<GlyphBox> FreeTypeFace::OutlineBox(unsigned glyph) const
{
    // Loading fills the face's single glyph slot, replacing the glyph loaded before; the outline
    // below is valid only until the next load. A bitmap glyph has no outline to measure.
    if (FT_Load_Glyph(face_.get(), glyph, FT_LOAD_NO_SCALE) != 0 || face_->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return std::nullopt;
    const FT_Outline& outline = face_->glyph->outline;
    bool ink = false;
    for (int contour = 0, first = 0; contour < outline.n_contours; ++contour) {
        // Contours store the index of their last point, inclusive: ends of 3 and 7 mean points 0
        // to 3 and 4 to 7. An end before the start or past the points is refused before the points
        // are read.
        const int last = outline.contours[contour];
        if (last < first || last >= outline.n_points)
            return std::nullopt;
        const auto [left, right] = std::minmax_element(outline.points + first, outline.points + last + 1,
                                                       [](const FT_Vector& a, const FT_Vector& b) { return a.x < b.x; });
        const auto [bottom, top] = std::minmax_element(outline.points + first, outline.points + last + 1,
                                                       [](const FT_Vector& a, const FT_Vector& b) { return a.y < b.y; });
        // A contour that is a single point or a level or upright line encloses nothing. One
        // contour with both width and height is enough, but the loop goes on, so that the later
        // contours' ends are checked too.
        ink = ink || (right->x > left->x && top->y > bottom->y);
        first = last + 1;
    }
    if (!ink)
        return std::nullopt;
    FT_BBox box;
    // The control box covers all points, curve control points included, so it can be larger than
    // the drawn shape. It also takes in contours that did not count as ink.
    FT_Outline_Get_CBox(&outline, &box);
    return GlyphBox{box.xMin, box.yMin, box.xMax, box.yMax};
}
