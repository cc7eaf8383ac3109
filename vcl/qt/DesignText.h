// Text laid out and drawn as the window was designed: measured with a font's Windows metrics,
// and bold that looks bold. A font that sets the OS/2 USE_TYPO_METRICS bit, as Wine's Tahoma
// does, gets a smaller ascent from Qt, which moves text up and clips its accents; and Wine's
// Tahoma Bold has the regular outlines, only spaced wider.
#pragma once

#include <QFont>
#include <QRawFont>
#include <QString>

#include <memory>
#include <optional>

class FreeTypeFace;
class QPainter;

struct DesignMetrics {
    int Ascent = 0;  // from the top of a line to its baseline: OS/2 usWinAscent
    int Descent = 0; // from the baseline to the bottom: OS/2 usWinDescent
    int Height() const { return Ascent + Descent; }
};

// At the font's pixel size, in logical pixels; Qt's own metrics for a font without an OS/2
// table, or whose face's file is not known (a font added from memory by others).
DesignMetrics DesignMetricsOf(const QFont& font);

// One line of text in one font. Made once per font: it reads the font's tables.
class DesignText {
public:
    explicit DesignText(const QFont& font);

    const QFont& Font() const { return font_; }
    const DesignMetrics& Metrics() const { return metrics_; }
    // From the origin to where the next text would start.
    qreal Advance(const QString& text) const;
    // The width that holds the text whole from its origin, ink included.
    int Width(const QString& text) const;
    // With the baseline's left end at origin, in the painter's pen.
    void Draw(QPainter& painter, QPointF origin, const QString& text) const;
    // The origin that centres the text's line in area, on whole pixels, as a caption is set.
    QPointF CentredOrigin(const QRect& area, const QString& text) const;

private:
    // Each character's advance in the bold file, in pixels; empty where the font needs none.
    QList<qreal> BoldAdvances(const QString& text) const;
    // Qt's emboldened regular face at the font's size in device pixels.
    const QRawFont& StrokesFor(qreal devicePixelRatio) const;

    QFont font_;
    DesignMetrics metrics_;
    // Set for a bold whose file has regular outlines: the advances come from the bold file, the
    // strokes from Qt's emboldened regular face.
    std::shared_ptr<const FreeTypeFace> spacing_;
    mutable QRawFont strokes_;
    mutable qreal strokesRatio_ = 0;
};

// The DesignText of a widget's font, made again only when the font changes.
class DesignTextCache {
public:
    const DesignText& For(const QFont& font)
    {
        if (!text_ || text_->Font() != font)
            text_.emplace(font);
        return *text_;
    }

private:
    std::optional<DesignText> text_;
};
