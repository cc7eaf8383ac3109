// What the reference windows have besides their board, as the game's window has it: Wine's
// Tahoma registered, the title, the two buttons and the two labels, built in code. The board
// goes between the title and the buttons, as it does in the game's form.
#pragma once

class QFont;
class QLabel;
class QWidget;

QFont PixelFont(const char* family, int pixels, bool bold);
// Registers Tahoma from Wine's files where they are, before any text is laid out.
void RegisterTahoma();
// Titles window, sizes it as the game's, and gives it the heading.
void AddHeading(QWidget& window, const char* title);
// The buttons and the labels; returns the label that shows the player to move.
QLabel* AddControls(QWidget& window);
