// A program's own news for a screen reader, and a widget known as its window's status bar, at
// Qt's level.
#pragma once

class QString;
class QWidget;

// Whether a screen reader listens to the program.
bool ScreenReaderListening();

// Has a screen reader speak text at once, whatever has the focus, as the news of window; news
// that follows cuts it short.
void AnnounceIn(QWidget* window, const QString& text);

// Has screen readers know widget as its window's status bar: named by the text it shows, its
// labels kept.
void MarkAsStatusBar(QWidget* widget);
