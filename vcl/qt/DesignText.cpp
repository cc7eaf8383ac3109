#include "vcl/qt/DesignText.h"

#include "vcl/qt/FontRegistry.h"
#include "vcl/qt/FontconfigMetrics.h"
#include "vcl/qt/FreeTypeFace.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>

#include <algorithm>
#include <cmath>

DesignMetrics DesignMetricsOf(const QFont& font)
{
    // The face that draws the font's Latin text, as Qt resolved it: one registered here, whose
    // face is kept, or one that fontconfig lists.
    const QRawFont raw = QRawFont::fromFont(font);
    std::optional<WindowsMetrics> windows;
    if (raw.isValid()) {
        const std::shared_ptr<const FreeTypeFace> registered = RegisteredFace(raw.familyName(), raw.styleName());
        windows = registered ? registered->WinMetrics() : FontconfigWindowsMetrics(raw.familyName(), raw.styleName());
    }
    if (windows) {
        const double pixelsPerUnit = raw.pixelSize() / windows->UnitsPerEm;
        return {static_cast<int>(std::lround(windows->Ascent * pixelsPerUnit)),
                static_cast<int>(std::lround(windows->Descent * pixelsPerUnit))};
    }
    const QFontMetrics metrics(font);
    return {metrics.ascent(), metrics.descent()};
}

DesignText::DesignText(const QFont& font) : font_(font), metrics_(DesignMetricsOf(font))
{
    if (!font.bold())
        return;
    // Such a family is registered without its bold file, so Qt emboldens its regular face.
    spacing_ = BoldSpacingFile(font.family());
}

const QRawFont& DesignText::StrokesFor(qreal ratio) const
{
    if (!strokes_.isValid() || strokesRatio_ != ratio) {
        // Qt emboldens a face by its size untransformed: drawn at a device pixel ratio through
        // a scaled painter, it would be emboldened less. So the face is made at device pixels.
        strokes_ = QRawFont::fromFont(font_);
        strokes_.setPixelSize(font_.pixelSize() * ratio);
        strokesRatio_ = ratio;
    }
    return strokes_;
}

QList<qreal> DesignText::BoldAdvances(const QString& text) const
{
    QList<qreal> advances;
    if (!spacing_)
        return advances;
    // As FreeType scales a design advance, to 1/64 of a pixel, rounded down; Qt takes design
    // advances wherever hinting leaves them alone, as the slight hinting of Debian's default.
    const qreal pixels = font_.pixelSize() > 0 ? font_.pixelSize() : font_.pointSizeF();
    const double scale = pixels * 64 / spacing_->UnitsPerEm();
    for (const char32_t character : text.toUcs4())
        advances.append(std::floor(spacing_->AdvanceOf(spacing_->GlyphOf(character)) * scale) / 64);
    return advances;
}

qreal DesignText::Advance(const QString& text) const
{
    if (!spacing_)
        return QFontMetricsF(font_).horizontalAdvance(text);
    qreal advance = 0;
    for (const qreal glyph : BoldAdvances(text))
        advance += glyph;
    return advance;
}

int DesignText::Width(const QString& text) const
{
    if (spacing_) // Qt's emboldening widens a glyph by part of a pixel
        return static_cast<int>(std::ceil(Advance(text))) + 1;
    // A glyph can reach past its advance, as an italic's last letter does.
    const QFontMetricsF metrics(font_);
    return static_cast<int>(std::ceil(std::max(metrics.horizontalAdvance(text), metrics.boundingRect(text).right())));
}

void DesignText::Draw(QPainter& painter, QPointF origin, const QString& text) const
{
    const QList<qreal> advances = BoldAdvances(text);
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QList<quint32> glyphs = advances.isEmpty() ? QList<quint32>() : StrokesFor(ratio).glyphIndexesForString(text);
    if (glyphs.isEmpty() || glyphs.size() != advances.size() || font_.pixelSize() <= 0) {
        painter.setFont(font_);
        painter.drawText(origin, text);
        return;
    }
    const QRawFont& strokes = StrokesFor(ratio);
    // Each glyph of the emboldened face, in device pixels, where the bold file puts it.
    QList<QPointF> positions;
    qreal x = 0;
    for (const qreal advance : advances) {
        positions.append(QPointF(x * ratio, 0));
        x += advance;
    }
    QGlyphRun run;
    run.setRawFont(strokes);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    painter.save();
    painter.scale(1 / ratio, 1 / ratio);
    painter.drawGlyphRun(origin * ratio, run);
    painter.restore();
}

QPointF DesignText::CentredOrigin(const QRect& area, const QString& text) const
{
    return {std::round(area.left() + (area.width() - Advance(text)) / 2),
            std::round(area.top() + (area.height() - metrics_.Height()) / 2.0) + metrics_.Ascent};
}
