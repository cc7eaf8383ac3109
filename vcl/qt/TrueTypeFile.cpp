#include "vcl/qt/TrueTypeFile.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>
#include <utility>

namespace {

// Thrown by a read outside the file, and by a value the format does not allow; it never leaves
// this unit.
struct Malformed {};

void Require(bool condition)
{
    if (!condition)
        throw Malformed();
}

// Big-endian numbers at offsets of the file, each read checked against its end.
class Bytes {
public:
    explicit Bytes(QByteArrayView file) : file_(file) {}

    qsizetype Size() const { return file_.size(); }

    quint32 Unsigned(qsizetype at, int width) const
    {
        Require(at >= 0 && width <= file_.size() && at <= file_.size() - width);
        quint32 value = 0;
        for (int byte = 0; byte < width; ++byte)
            value = (value << 8) | static_cast<unsigned char>(file_[at + byte]);
        return value;
    }
    unsigned U8(qsizetype at) const { return Unsigned(at, 1); }
    unsigned U16(qsizetype at) const { return Unsigned(at, 2); }
    int S16(qsizetype at) const { return static_cast<int16_t>(Unsigned(at, 2)); }
    quint32 U32(qsizetype at) const { return Unsigned(at, 4); }

private:
    QByteArrayView file_;
};

struct Table {
    qsizetype Offset = 0, Length = 0;
};

// A table's tag as the table list writes it: four characters, big-endian.
constexpr quint32 Tag(const char (&name)[5])
{
    return quint32(uchar(name[0])) << 24 | quint32(uchar(name[1])) << 16 | quint32(uchar(name[2])) << 8 | uchar(name[3]);
}

struct TableRecord {
    quint32 Tag;
    Table Place;
    bool Inside; // the table lies whole inside the file
};

// The table list as the file gives it.
std::vector<TableRecord> TableRecords(const Bytes& file)
{
    std::vector<TableRecord> records;
    const unsigned count = file.U16(4);
    for (unsigned index = 0; index < count; ++index) {
        const qsizetype record = 12 + 16 * static_cast<qsizetype>(index);
        const qsizetype offset = file.U32(record + 8), length = file.U32(record + 12);
        records.push_back({file.U32(record), {offset, length}, offset <= file.Size() && length <= file.Size() - offset});
    }
    return records;
}

// The tables that reading needs, each found in the list and lying whole inside the file.
std::map<quint32, Table> Tables(const Bytes& file)
{
    const quint32 version = file.U32(0);
    Require(version == 0x00010000 || version == Tag("true")); // 1.0, or Apple's TrueType
    std::map<quint32, Table> tables;
    for (const quint32 tag : {Tag("head"), Tag("maxp"), Tag("hhea"), Tag("hmtx"), Tag("cmap"), Tag("loca"), Tag("glyf")})
        tables[tag] = {};
    for (const TableRecord& record : TableRecords(file)) {
        const auto found = tables.find(record.Tag);
        if (found == tables.end())
            continue;
        Require(record.Inside);
        found->second = record.Place;
    }
    for (const auto& [tag, table] : tables)
        Require(table.Length > 0);
    return tables;
}

} // namespace

std::optional<TrueTypeFile> TrueTypeFile::Read(QByteArrayView bytes)
try {
    const Bytes file(bytes);
    const auto tables = Tables(file);
    TrueTypeFile font;

    const Table& head = tables.at(Tag("head"));
    Require(head.Length >= 54 && file.U32(head.Offset + 12) == 0x5F0F3CF5); // the magic number
    font.unitsPerEm_ = static_cast<int>(file.U16(head.Offset + 18));
    Require(font.unitsPerEm_ >= 16 && font.unitsPerEm_ <= 16384);
    const int locaFormat = file.S16(head.Offset + 50);
    Require(locaFormat == 0 || locaFormat == 1);
    font.longOffsets_ = locaFormat == 1;

    const Table& maxp = tables.at(Tag("maxp"));
    Require(maxp.Length >= 6);
    font.glyphCount_ = file.U16(maxp.Offset + 4);
    Require(font.glyphCount_ > 0);

    const Table& hhea = tables.at(Tag("hhea"));
    Require(hhea.Length >= 36);
    const unsigned metrics = file.U16(hhea.Offset + 34);
    Require(metrics > 0 && metrics <= font.glyphCount_);
    const Table& hmtx = tables.at(Tag("hmtx"));
    Require(4 * static_cast<qsizetype>(metrics) <= hmtx.Length);
    // Glyphs after the last full metric share its advance.
    for (unsigned glyph = 0; glyph < metrics; ++glyph)
        font.advances_.push_back(static_cast<int>(file.U16(hmtx.Offset + 4 * static_cast<qsizetype>(glyph))));

    const Table& loca = tables.at(Tag("loca"));
    Require((static_cast<qsizetype>(font.glyphCount_) + 1) * (font.longOffsets_ ? 4 : 2) <= loca.Length);
    font.loca_ = loca.Offset;
    font.glyf_ = tables.at(Tag("glyf")).Offset;
    font.glyfLength_ = tables.at(Tag("glyf")).Length;

    // The character map that FreeType, and so Qt, uses: of the Unicode subtables that pass its
    // checks, the last one for every plane, else the last one.
    const Table& cmap = tables.at(Tag("cmap"));
    const unsigned subtables = file.U16(cmap.Offset + 2);
    Require(4 + 8 * static_cast<qsizetype>(subtables) <= cmap.Length);
    bool found = false, allPlanes = false;
    for (unsigned index = 0; index < subtables; ++index) {
        const qsizetype record = cmap.Offset + 4 + 8 * static_cast<qsizetype>(index);
        const unsigned platform = file.U16(record), encoding = file.U16(record + 2);
        const bool everyPlane = (platform == 0 && (encoding == 4 || encoding == 6)) || (platform == 3 && encoding == 10);
        if ((platform != 0 && !(platform == 3 && (encoding == 1 || encoding == 10))) || (allPlanes && !everyPlane))
            continue;
        const qsizetype offset = file.U32(record + 4);
        if (offset >= cmap.Length)
            continue;
        try {
            font.ReadCharacterMap(bytes.sliced(cmap.Offset + offset, cmap.Length - offset));
            found = true;
            allPlanes = allPlanes || everyPlane;
        } catch (const Malformed&) {
            // Skipped, as FreeType skips it; a map read before stays.
        }
    }
    Require(found);
    return font;
} catch (const Malformed&) {
    return std::nullopt;
}

void TrueTypeFile::ReadCharacterMap(QByteArrayView bytes)
{
    const Bytes table(bytes);
    std::vector<Segment> segments;
    std::vector<unsigned> glyphList;
    // Segments rise and do not overlap, as FreeType requires of all but a sloppy font, which it
    // reads in its own way.
    const auto add = [&](const Segment& segment) {
        Require(segment.Start <= segment.End && (segments.empty() || segment.Start > segments.back().End));
        segments.push_back(segment);
    };
    const unsigned format = table.U16(0);
    if (format == 12) {
        const quint32 groups = table.U32(12);
        Require(16 + 12 * static_cast<qsizetype>(groups) <= table.Size());
        for (quint32 group = 0; group < groups; ++group) {
            const qsizetype at = 16 + 12 * static_cast<qsizetype>(group);
            add({table.U32(at), table.U32(at + 4), true, table.U32(at + 8), 0, std::nullopt});
            Require(segments.back().End <= 0x10FFFF);
        }
    } else {
        Require(format == 4);
        const qsizetype length = table.U16(2);
        Require(length <= table.Size());
        const unsigned count = table.U16(6) / 2;
        const qsizetype ends = 14, starts = ends + 2 * count + 2, deltas = starts + 2 * count,
                        offsets = deltas + 2 * count, list = offsets + 2 * count;
        Require(count > 0 && list <= length);
        for (qsizetype at = list; at + 2 <= length; at += 2)
            glyphList.push_back(table.U16(at));
        for (unsigned index = 0; index < count; ++index) {
            const qsizetype at = 2 * static_cast<qsizetype>(index);
            Segment segment{table.U16(starts + at), table.U16(ends + at), false, 0, table.S16(deltas + at), std::nullopt};
            const unsigned offset = table.U16(offsets + at);
            const bool last = index + 1 == count && segment.Start == 0xFFFF && segment.End == 0xFFFF;
            if (offset != 0 && !last) {
                // The offset counts in bytes from its own place in the table; the segment's
                // glyphs lie whole in the list.
                const qsizetype first = (offsets + at + offset - list) / 2;
                Require(offset != 0xFFFF && offset % 2 == 0 && first >= 0 &&
                        first + (segment.End - segment.Start) < static_cast<qsizetype>(glyphList.size()));
                segment.Listed = first;
            }
            add(segment);
        }
    }
    segments_ = std::move(segments);
    glyphList_ = std::move(glyphList);
}

std::optional<QByteArray> TrueTypeFile::MarkedRegular(QByteArray bytes)
try {
    const Bytes file(bytes);
    Table head, os2;
    for (const TableRecord& record : TableRecords(file)) {
        Require(record.Inside);
        if (record.Tag == Tag("head"))
            head = record.Place;
        if (record.Tag == Tag("OS/2"))
            os2 = record.Place;
    }
    Require(head.Length >= 54 && os2.Length >= 64);
    constexpr unsigned Bold = 0x20, Regular = 0x40, Italic = 0x1, Oblique = 0x200;
    const unsigned selection = file.U16(os2.Offset + 62), macStyle = file.U16(head.Offset + 44);
    // Written after every read: writing may give bytes storage of its own, away from file's view.
    const auto write16 = [&](qsizetype at, unsigned value) {
        bytes[at] = static_cast<char>(value >> 8);
        bytes[at + 1] = static_cast<char>(value & 0xFF);
    };
    write16(os2.Offset + 4, 400); // usWeightClass: normal
    write16(os2.Offset + 62, (selection & ~Bold) | ((selection & (Italic | Oblique)) ? 0 : Regular));
    write16(head.Offset + 44, macStyle & ~1U); // macStyle without bold
    return bytes;
} catch (const Malformed&) {
    return std::nullopt;
}

unsigned TrueTypeFile::GlyphOf(char32_t character) const
{
    for (const Segment& segment : segments_) {
        if (character < segment.Start || character > segment.End)
            continue;
        const unsigned step = character - segment.Start;
        unsigned glyph = 0;
        if (!segment.Listed) {
            // Format 12 counts from the segment's first glyph; format 4 adds its delta modulo 65536.
            glyph = segment.Sequential ? segment.First + step : (character + static_cast<unsigned>(segment.Delta)) & 0xFFFF;
        } else {
            const qsizetype at = *segment.Listed + step;
            if (at >= static_cast<qsizetype>(glyphList_.size()))
                return 0;
            glyph = glyphList_[static_cast<std::size_t>(at)];
            if (glyph != 0)
                glyph = (glyph + static_cast<unsigned>(segment.Delta)) & 0xFFFF;
        }
        return glyph < glyphCount_ ? glyph : 0;
    }
    return 0;
}

int TrueTypeFile::AdvanceOf(unsigned glyph) const
{
    return advances_[std::min<std::size_t>(glyph, advances_.size() - 1)];
}

std::optional<GlyphBox> TrueTypeFile::OutlineBox(QByteArrayView file, unsigned glyph) const
{
    const std::optional<Outline> outline = OutlineOf(file, glyph, 0);
    return outline && outline->Ink ? std::optional(outline->Box) : std::nullopt;
}

std::optional<TrueTypeFile::Outline> TrueTypeFile::OutlineOf(QByteArrayView bytes, unsigned glyph, int depth) const
try {
    Require(glyph < glyphCount_ && depth < 8);
    const Bytes file(bytes);
    const auto offset = [&](unsigned index) -> qsizetype {
        return longOffsets_ ? file.U32(loca_ + 4 * static_cast<qsizetype>(index))
                            : 2 * static_cast<qsizetype>(file.U16(loca_ + 2 * static_cast<qsizetype>(index)));
    };
    const qsizetype start = offset(glyph), end = offset(glyph + 1);
    Require(start <= end && end <= glyfLength_);
    if (end - start < 10)
        return std::nullopt; // no outline
    const Bytes entry(bytes.sliced(glyf_ + start, end - start));
    const int contours = entry.S16(0);
    const GlyphBox box{entry.S16(2), entry.S16(4), entry.S16(6), entry.S16(8)};
    Require(box.XMin <= box.XMax && box.YMin <= box.YMax);
    if (contours == 0)
        return std::nullopt;

    if (contours < 0) {
        // A composite: each part a sound glyph of its own. A part placed by matching points
        // names a point of the parts before it and one of its own.
        constexpr unsigned Words = 0x1, XYValues = 0x2, HasScale = 0x8, More = 0x20, XAndYScale = 0x40,
                           TwoByTwo = 0x80;
        qsizetype at = 10, points = 0;
        bool ink = false;
        for (unsigned flags = More; flags & More;) {
            flags = entry.U16(at);
            const std::optional<Outline> part = OutlineOf(bytes, entry.U16(at + 2), depth + 1);
            Require(part.has_value());
            if (!(flags & XYValues)) {
                const unsigned ours = (flags & Words) ? entry.U16(at + 4) : entry.U8(at + 4);
                const unsigned theirs = (flags & Words) ? entry.U16(at + 6) : entry.U8(at + 5);
                Require(ours < points && theirs < part->Points);
            }
            points += part->Points;
            ink = ink || part->Ink;
            at += 4 + ((flags & Words) ? 4 : 2);
            at += (flags & TwoByTwo) ? 8 : (flags & XAndYScale) ? 4 : (flags & HasScale) ? 2 : 0;
            Require(at <= entry.Size());
        }
        return Outline{box, points, ink};
    }

    // A simple glyph: contour ends rising, then instructions, flags and coordinates, all inside.
    std::vector<qsizetype> ends;
    for (int contour = 0; contour < contours; ++contour) {
        const qsizetype endPoint = entry.U16(10 + 2 * contour);
        Require(ends.empty() || endPoint > ends.back());
        ends.push_back(endPoint);
    }
    const qsizetype points = ends.back() + 1;
    qsizetype at = 10 + 2 * static_cast<qsizetype>(contours);
    at += 2 + entry.U16(at);
    constexpr unsigned XShort = 0x2, YShort = 0x4, Repeat = 0x8, XSame = 0x10, YSame = 0x20;
    std::vector<unsigned> flags;
    while (static_cast<qsizetype>(flags.size()) < points) {
        const unsigned flag = entry.U8(at++);
        const qsizetype times = 1 + ((flag & Repeat) ? entry.U8(at++) : 0);
        Require(static_cast<qsizetype>(flags.size()) + times <= points);
        flags.insert(flags.end(), static_cast<std::size_t>(times), flag);
    }
    // Each coordinate is a change from the point before: one byte with a sign flag, none
    // (the same), or two bytes.
    const auto coordinates = [&](unsigned shortFlag, unsigned sameFlag) {
        std::vector<int> values;
        int value = 0;
        for (const unsigned flag : flags) {
            if (flag & shortFlag)
                value += (flag & sameFlag) ? static_cast<int>(entry.U8(at++)) : -static_cast<int>(entry.U8(at++));
            else if (!(flag & sameFlag))
                value += entry.S16(std::exchange(at, at + 2));
            values.push_back(value);
        }
        return values;
    };
    const std::vector<int> xs = coordinates(XShort, XSame), ys = coordinates(YShort, YSame);
    // Ink needs a contour whose points spread in both directions.
    bool ink = false;
    for (qsizetype first = 0; const qsizetype last : ends) {
        const auto spread = [&](const std::vector<int>& values) {
            const auto [low, high] = std::minmax_element(values.begin() + first, values.begin() + last + 1);
            return *high > *low;
        };
        ink = ink || (spread(xs) && spread(ys));
        first = last + 1;
    }
    return Outline{box, points, ink};
} catch (const Malformed&) {
    return std::nullopt;
}
