#include "vcl/qt/MarkedRegular.h"

#include <utility>

namespace {

struct Table {
    qsizetype Offset = 0, Length = 0;
};

// A big-endian number of the file; none where it would lie outside.
std::optional<quint32> Number(const QByteArray& file, qsizetype at, int width)
{
    if (at < 0 || at > file.size() - width)
        return std::nullopt;
    quint32 value = 0;
    for (int byte = 0; byte < width; ++byte)
        value = (value << 8) | static_cast<unsigned char>(file[at + byte]);
    return value;
}

// The 'head' and 'OS/2' tables as the table list places them; none where the list, or a table
// it lists, reaches past the end of the file.
std::optional<std::pair<Table, Table>> HeadAndOs2(const QByteArray& file)
{
    const std::optional<quint32> count = Number(file, 4, 2);
    if (!count)
        return std::nullopt;
    Table head, os2;
    for (quint32 index = 0; index < *count; ++index) {
        const qsizetype record = 12 + 16 * static_cast<qsizetype>(index);
        const std::optional<quint32> tag = Number(file, record, 4), offset = Number(file, record + 8, 4),
                                     length = Number(file, record + 12, 4);
        if (!tag || !offset || !length || *offset > file.size() || *length > file.size() - *offset)
            return std::nullopt;
        if (*tag == 0x68656164) // 'head'
            head = {*offset, *length};
        if (*tag == 0x4F532F32) // 'OS/2'
            os2 = {*offset, *length};
    }
    return std::pair{head, os2};
}

} // namespace

std::optional<QByteArray> MarkedRegular(QByteArray file)
{
    const auto tables = HeadAndOs2(file);
    // macStyle lies at 44 of 'head', fsSelection at 62 of 'OS/2'.
    if (!tables || tables->first.Length < 54 || tables->second.Length < 64)
        return std::nullopt;
    const auto& [head, os2] = *tables;
    constexpr unsigned Bold = 0x20, Regular = 0x40, Italic = 0x1, Oblique = 0x200;
    const unsigned selection = *Number(file, os2.Offset + 62, 2), macStyle = *Number(file, head.Offset + 44, 2);
    const auto write16 = [&](qsizetype at, unsigned value) {
        file[at] = static_cast<char>(value >> 8);
        file[at + 1] = static_cast<char>(value & 0xFF);
    };
    write16(os2.Offset + 4, 400); // usWeightClass: normal
    write16(os2.Offset + 62, (selection & ~Bold) | ((selection & (Italic | Oblique)) ? 0 : Regular));
    write16(head.Offset + 44, macStyle & ~1U); // macStyle without bold
    return file;
}
