// Makes the fonts the forms name available to Qt where fontconfig does not list them.
#pragma once

#include <QString>

void RegisterMissingFonts();

// For a family registered here whose bold file has the regular face's outlines (Wine's
// Tahoma), that file: bold text keeps its advances and Qt draws the strokes heavier itself.
// Empty for every other family.
QString BoldMetricsFile(const QString& family);
