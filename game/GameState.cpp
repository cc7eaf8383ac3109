/*
 * Applies plays to the board array and gives the text for a cell value. Emptying the board leaves
 * the turn alone, so StartGame sets it separately and NewGame lets it carry over.
 */
#include "game/GameState.h"

namespace {

bool IsOnBoard(int32_t Col, int32_t Row)
{
    return Col >= 0 && Col < BoardSize && Row >= 0 && Row < BoardSize;
}

} // namespace

void TGameState::StartGame()
{
    PlayerToMove = 1;
    EmptyBoard();
}

void TGameState::NewGame()
{
    EmptyBoard();
}

int32_t TGameState::PlayAt(int32_t Col, int32_t Row)
{
    int32_t placed = EmptyCell;
    // IsOnBoard has to come first: && stops there, so Board is not indexed with -1 or 15. While
    // PlayerToMove is still 0 nothing is placed, yet the turn below becomes 1.
    if (IsOnBoard(Col, Row) && Board[Col][Row] == EmptyCell
        && (PlayerToMove == 1 || PlayerToMove == 2)) {
        placed = PlayerToMove == 1 ? Player1Mark : Player2Mark;
        Board[Col][Row] = placed;
    }
    // The turn passes on every play, also on an occupied cell or off the board.
    PlayerToMove = PlayerToMove == 1 ? 2 : 1;
    return placed;
}

void TGameState::EmptyBoard()
{
    for (int32_t Row = 0; Row < BoardSize; ++Row)
        for (int32_t Col = 0; Col < BoardSize; ++Col)
            Board[Col][Row] = EmptyCell;
}

std::string_view MarkText(int32_t CellValue)
{
    switch (CellValue) {
    case Player1Mark:
        return "X";
    case Player2Mark:
        return "O";
    default:
        return {};
    }
}
