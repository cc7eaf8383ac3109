// A bold font file marked regular in memory, for a family whose regular file is damaged and
// whose bold file (the regular outlines, spaced wider) serves as its regular face. No library
// writes these bits: the weight and style are patched in place, every offset checked.
#pragma once

#include <QByteArray>

#include <optional>

// The file with its weight and style marked regular ('OS/2' weight class and selection, 'head'
// style bits): fontconfig and FreeType then take it for the regular face, and Qt emboldens it
// for bold text. None when the table list does not lie inside the file, or the file has
// neither table whole.
std::optional<QByteArray> MarkedRegular(QByteArray file);
