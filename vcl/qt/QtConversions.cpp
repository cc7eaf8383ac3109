/*
 * Turns the layer's colours and fonts into Qt's, looking system colours up in the application's
 * current palette on each call, so a converted colour does not follow later palette changes.
 */
#include "vcl/qt/QtConversions.h"

#include <QApplication>
#include <QPalette>

QColor ToQColor(TColor color)
{
    if ((color & clSystemColor) == clSystemColor) {
        const QPalette palette = QApplication::palette();
        switch (color) {
        case clWindow:
            return palette.color(QPalette::Base);
        case clHighlight:
            return palette.color(QPalette::Highlight);
        case clHighlightText:
            return palette.color(QPalette::HighlightedText);
        case clBtnFace:
            return palette.color(QPalette::Button);
        case clBtnText:
            return palette.color(QPalette::ButtonText);
        // A system colour without a case of its own also gets the window text colour.
        case clWindowText:
        default:
            return palette.color(QPalette::WindowText);
        }
    }
    // Red is the low byte: 0x00FF8000 gives red 0, green 128, blue 255.
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

// Expects a negative Height: -13 becomes 13 pixels.
QFont ToQFont(const TFont& font)
{
    QFont result(ToQString(font.Name));
    // Qt's pixel size is the em height: the character height without internal leading.
    result.setPixelSize(-font.Height);
    result.setBold(font.Style.Contains(fsBold));
    result.setItalic(font.Style.Contains(fsItalic));
    result.setUnderline(font.Style.Contains(fsUnderline));
    result.setStrikeOut(font.Style.Contains(fsStrikeOut));
    return result;
}
