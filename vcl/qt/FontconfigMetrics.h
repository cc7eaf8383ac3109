// The Windows metrics of a face that Qt found through fontconfig. Qt keeps such a face's file
// to itself; fontconfig's list of the faces it knows, asked for the family and style that Qt
// resolved, gives the file, which FreeType then reads.
#pragma once

#include "vcl/qt/FreeTypeFace.h"

#include <QList>
#include <QString>

#include <optional>

// A face of a font file: the index-th of a collection, a named instance in the upper bits.
struct FaceFile {
    QString Path;
    long Index = 0;
    bool operator==(const FaceFile&) const = default;
};

// Every face fontconfig lists whose family and style are exactly those, as their first names
// (the ones Qt takes): usually one, none for a family fontconfig does not know.
QList<FaceFile> FontconfigFaceFiles(const QString& family, const QString& style);

// The metrics of the face of that family and style, read once and kept. None where fontconfig
// lists no such face, FreeType cannot read one or it has no OS/2 table, or two files of that
// name disagree (which of them Qt took is not known then). Made and used on the GUI thread.
std::optional<WindowsMetrics> FontconfigWindowsMetrics(const QString& family, const QString& style);
