// Text measured as the window was designed: with a font's Windows metrics. A font that sets
// the OS/2 USE_TYPO_METRICS bit, as Wine's Tahoma does, gets a smaller ascent from Qt, which
// moves text up and clips its accents.
#pragma once

#include <QFont>
#include <QString>

struct DesignMetrics {
    int Ascent = 0;  // from the top of a line to its baseline: OS/2 usWinAscent
    int Descent = 0; // from the baseline to the bottom: OS/2 usWinDescent
    int Height() const { return Ascent + Descent; }
};

// At the font's pixel size, in logical pixels; Qt's own metrics for a font without an OS/2
// table.
DesignMetrics DesignMetricsOf(const QFont& font);

// The width that holds a line of text in font whole, ink included, from its origin.
int DesignWidthOf(const QFont& font, const QString& text);
