// Conversions between the layer's types and Qt's, for the layer's own use.
#pragma once

#include "vcl/Classes.h"
#include "vcl/Graphics.h"

#include <QColor>
#include <QFont>
#include <QString>

QColor ToQColor(TColor color);
QFont ToQFont(const TFont& font);

inline QString ToQString(const String& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline String FromQString(const QString& text)
{
    return text.toStdString();
}

// Runs a handler called from the Qt event loop. An exception must not unwind through Qt, so
// it ends here and is reported as the application reports any exception.
void RunHandler(const std::function<void()>& handler);
