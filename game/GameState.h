// The whole memory of one game: the marks on the 15 x 15 board and whose turn it is.
// Plain data with three operations; it knows nothing of windows or drawing.
#pragma once

#include <cstdint>
#include <string_view>

inline constexpr int32_t BoardSize = 15;

// Cell values stored in Board.
inline constexpr int32_t EmptyCell = 0;
inline constexpr int32_t Player1Mark = 1;
inline constexpr int32_t Player2Mark = 2;

struct TGameState {
    // Board[Col][Row]: the 15 entries of one column lie together.
    int32_t Board[BoardSize][BoardSize]{};
    // 1 or 2 once StartGame has run; 0 before.
    int32_t PlayerToMove = 0;

    // Player 1 to move on an empty board.
    void StartGame();
    // Empties the board; the player to move opens the new game.
    void NewGame();
    // Places the mark of the player to move on (Col, Row) if that cell is on the board and
    // empty, and passes the turn in every case. Returns the value placed, or EmptyCell.
    int32_t PlayAt(int32_t Col, int32_t Row);

private:
    void EmptyBoard();
};

// The text a cell shows for its value: empty, "X" or "O".
std::string_view MarkText(int32_t CellValue);
