// Makes the fonts the forms name available to Qt where fontconfig does not list them.
#pragma once

#include "vcl/qt/FreeTypeFace.h"

#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>

void RegisterMissingFonts();
// Lets go of the fonts kept here; the application does so before Qt ends.
void ForgetRegisteredFonts();

// For a family registered here whose bold file has the regular face's outlines (Wine's
// Tahoma), that file's face: bold text keeps its advances, and Qt draws the strokes heavier
// itself. None for every other family.
std::shared_ptr<const FreeTypeFace> BoldSpacingFile(const QString& family);

// For a family registered here, the face Qt draws the given style of it with (as QRawFont
// names the style): the family's face of that style name, or the family's only face. Its
// tables are the Windows metrics' source, as Qt does not give the file of a face. None for a
// family not registered here, or a style that none of its faces has.
std::shared_ptr<const FreeTypeFace> RegisteredFace(const QString& family, const QString& style);

// A face that draws the letters the forms need, with the outline boxes of those that tell its
// weight ("Hno").
struct CheckedFace {
    FreeTypeFace Face;
    std::array<GlyphBox, 3> WeightBoxes;
};

// The face, if it draws the sample letters "HnoX0áčř": a file that is cut short, overwritten
// or not a font at all may still open, and then draws nothing or fails glyph by glyph.
std::optional<CheckedFace> UsableFace(std::optional<FreeTypeFace> face);

// One family's files, regular and bold.
struct FontFiles {
    QString Family, Regular, Bold;
};

// What registering a family's files did.
struct FontRegistration {
    bool Regular = false;       // the regular file is a face of the family
    bool Bold = false;          // the bold file is a face of the family
    bool BoldSpacing = false;   // the bold file spaces the emboldened regular face
    bool BoldAsRegular = false; // without a sound regular file, the bold file is the regular face
    QStringList Damaged;        // files that are there but cannot draw text, each told on stderr
};

// Registers the files that can draw text with Qt. A damaged file is left out, and the family
// takes the other face for both: Qt emboldens a regular face for bold text, and the bold file
// (whose outlines are the regular ones) serves as the regular face, emboldened for bold.
FontRegistration RegisterFontFiles(const FontFiles& files);
