// Conversions between the layer's types and Qt's, for the layer's own use.
#pragma once

#include "vcl/Graphics.h"
#include "vcl/System.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

QColor ToQColor(TColor color);
QFont ToQFont(const TFont& font);

// A rectangle with exclusive right and bottom edges as Qt's rectangle of the same pixels.
inline QRect ToQRect(const TRect& rect)
{
    return {rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top};
}

inline QString ToQString(const String& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline String FromQString(const QString& text)
{
    return text.toStdString();
}
