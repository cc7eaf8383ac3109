#include "vcl/DesignMetrics.h"

#include <QFontMetrics>
#include <QRawFont>

#include <algorithm>
#include <cmath>

namespace {

int BigEndian16(const QByteArray& table, int offset)
{
    return (static_cast<unsigned char>(table[offset]) << 8) | static_cast<unsigned char>(table[offset + 1]);
}

} // namespace

DesignMetrics DesignMetricsOf(const QFont& font)
{
    const QRawFont raw = QRawFont::fromFont(font);
    const QByteArray os2 = raw.fontTable("OS/2");
    const QByteArray head = raw.fontTable("head");
    // usWinAscent and usWinDescent are at 74 and 76 of OS/2; unitsPerEm at 18 of head.
    if (os2.size() >= 78 && head.size() >= 20 && BigEndian16(head, 18) > 0) {
        const double pixelsPerUnit = raw.pixelSize() / BigEndian16(head, 18);
        return {static_cast<int>(std::lround(BigEndian16(os2, 74) * pixelsPerUnit)),
                static_cast<int>(std::lround(BigEndian16(os2, 76) * pixelsPerUnit))};
    }
    const QFontMetrics metrics(font);
    return {metrics.ascent(), metrics.descent()};
}

int DesignWidthOf(const QFont& font, const QString& text)
{
    const QFontMetrics metrics(font);
    // A glyph can reach past its advance, as an italic's last letter does.
    return std::max(metrics.horizontalAdvance(text), metrics.boundingRect(text).right() + 1);
}
