// The program's window icon, compiled in as PNG files, one per size.
#pragma once

#include <QString>

// Sets the icon of every window from the PNG files under the resource folder, in every size
// they come in, once a window of the program has been drawn for the first time: decoding the
// files costs more than anything else between the window's mapping and its first frame. The
// window manager reads the icon when it changes, so the title bar and task bar get it then.
void SetIconAfterFirstFrame(const QString& folder);
