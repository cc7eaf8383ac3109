// What a screen reader says of the board, in the game's words: each cell by its text and its
// place, counted from 1, and with each step the player to move.
#pragma once

#include "vcl/Grids.h"
#include "vcl/StdCtrls.h"

// board speaks its news with the turn that turnCaption ("Hraje hráč:") and turn ("2") show;
// turn is the window's status bar.
void SpeakBoard(TStringGrid& board, const TLabel& turnCaption, const TLabel& turn);
