// Makes the fonts the forms name available to Qt where fontconfig does not list them.
#pragma once

#include <QRawFont>
#include <QString>

void RegisterMissingFonts();
// Lets go of the fonts kept here; the application does so before Qt ends.
void ForgetRegisteredFonts();

// For a family registered here whose bold file has the regular face's outlines (Wine's
// Tahoma), that file at pixelSize: bold text keeps its advances, and Qt draws the strokes
// heavier itself. Invalid for every other family.
QRawFont BoldSpacingFont(const QString& family, qreal pixelSize);
