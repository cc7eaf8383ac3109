// The rules of play, driven without any window.
#include "game/GameState.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <new>
#include <random>
#include <string>
#include <vector>

namespace {

struct Play {
    int32_t Col;
    int32_t Row;
    int32_t Expected; // value PlayAt must return
};

struct RulesCase {
    // Becomes the test's name suffix through the generator below, so GoogleTest needs it unique
    // and free of spaces and punctuation.
    std::string Name;
    std::vector<Play> Plays;
    int32_t PlayerAfter;
    // Entries that must hold a mark afterwards; every other entry must be empty.
    std::vector<Play> MarksAfter;
};

// Counts marks of either player over all 225 entries; each comparison adds 1 or 0.
int CountMarks(const TGameState& game)
{
    int marks = 0;
    for (const auto& column : game.Board)
        for (int32_t value : column)
            marks += value != EmptyCell;
    return marks;
}

class PlayRules : public testing::TestWithParam<RulesCase> {};

TEST_P(PlayRules, PlaysReturnTheMarkPlacedAndPassTheTurn)
{
    const RulesCase& c = GetParam();
    TGameState game;
    game.StartGame();
    for (const Play& play : c.Plays)
        EXPECT_EQ(game.PlayAt(play.Col, play.Row), play.Expected)
            << "PlayAt(" << play.Col << ", " << play.Row << ")";
    EXPECT_EQ(game.PlayerToMove, c.PlayerAfter);
    for (const Play& mark : c.MarksAfter)
        EXPECT_EQ(game.Board[mark.Col][mark.Row], mark.Expected)
            << "Board[" << mark.Col << "][" << mark.Row << "]";
    // The loop above checked the listed entries, so an equal total proves that no other entry
    // holds a mark. This works only while MarksAfter lists distinct, marked cells.
    EXPECT_EQ(CountMarks(game), static_cast<int>(c.MarksAfter.size()));
}

// Each row gives the plays, the player to move afterwards and the marks left. The turn starts at 1
// and passes on every play, so an even number of plays ends at 1 and an odd one at 2: the five
// plays off the board end at 2.
INSTANTIATE_TEST_SUITE_P(
    GameState, PlayRules,
    testing::Values(
        RulesCase{"CornersGetXThenO", {{0, 0, 1}, {14, 14, 2}}, 1, {{0, 0, 1}, {14, 14, 2}}},
        // Board is indexed [Col][Row]: column 3, row 7 is not column 7, row 3.
        RulesCase{"ColumnThenRow", {{3, 7, 1}}, 2, {{3, 7, 1}}},
        RulesCase{"SecondPlayOnSameCellLosesTheMove", {{5, 5, 1}, {5, 5, 0}}, 1, {{5, 5, 1}}},
        RulesCase{"OtherPlayersMarkStays", {{2, 9, 1}, {4, 4, 2}, {4, 4, 0}}, 2,
                  {{2, 9, 1}, {4, 4, 2}}},
        RulesCase{"OffTheBoardPlacesNothing",
                  {{-1, -1, 0}, {15, 0, 0}, {0, 15, 0}, {-1, 3, 0}, {INT32_MIN, INT32_MAX, 0}},
                  2, {}},
        RulesCase{"OffTheBoardPlayStillPassesTheTurn", {{-1, -1, 0}, {6, 6, 2}}, 1, {{6, 6, 2}}}),
    [](const testing::TestParamInfo<RulesCase>& row) { return row.param.Name; });

TEST(GameState, StartsZeroedThenStartGameEmptiesTheBoardForPlayer1)
{
    // Built over dirty memory: the zeros come from the type, not from static storage.
    alignas(TGameState) unsigned char storage[sizeof(TGameState)];
    // The fill is not zero, so a member without an initialiser would keep 0xA5 bytes and fail the
    // checks below.
    std::memset(storage, 0xA5, sizeof storage);
    // Written without parentheses on purpose: TGameState() would zero the memory first and hide a
    // missing initialiser.
    TGameState& game = *new (storage) TGameState;
    EXPECT_EQ(game.PlayerToMove, 0);
    EXPECT_EQ(CountMarks(game), 0);

    game.StartGame();
    game.PlayAt(1, 1);
    // The play before left a mark and the turn at 2, so this second start has both to undo.
    game.StartGame();
    EXPECT_EQ(game.PlayerToMove, 1);
    EXPECT_EQ(CountMarks(game), 0);
}

TEST(GameState, NewGameEmptiesTheBoardAndKeepsThePlayerToMove)
{
    TGameState game;
    game.StartGame();
    game.PlayAt(0, 0);
    game.PlayAt(1, 0);
    game.PlayAt(2, 0);
    // Three plays take the turn 1, 2, 1, 2. Ending on 2 matters: with 1, a NewGame that reset the
    // turn would pass unnoticed.
    ASSERT_EQ(game.PlayerToMove, 2);

    game.NewGame();
    EXPECT_EQ(CountMarks(game), 0);
    EXPECT_EQ(game.PlayerToMove, 2);
    EXPECT_EQ(game.PlayAt(0, 0), Player2Mark);
}

TEST(GameState, FullBoardPlacesNothingAndKeepsAlternating)
{
    TGameState game;
    game.StartGame();
    // 225 plays on distinct cells must all succeed, whatever lines the marks form on the way.
    for (int32_t Row = 0; Row < BoardSize; ++Row)
        for (int32_t Col = 0; Col < BoardSize; ++Col)
            ASSERT_NE(game.PlayAt(Col, Row), EmptyCell);
    ASSERT_EQ(CountMarks(game), BoardSize * BoardSize);

    int32_t expectedPlayer = game.PlayerToMove;
    for (int32_t Row = 0; Row < BoardSize; ++Row)
        for (int32_t Col = 0; Col < BoardSize; ++Col) {
            ASSERT_EQ(game.PlayAt(Col, Row), EmptyCell);
            expectedPlayer = expectedPlayer == 1 ? 2 : 1;
            ASSERT_EQ(game.PlayerToMove, expectedPlayer);
        }
}

TEST(GameState, MarkTextShowsLatinLetters)
{
    EXPECT_EQ(MarkText(EmptyCell), "");
    EXPECT_EQ(MarkText(Player1Mark), "X");
    EXPECT_EQ(MarkText(Player2Mark), "O"); // the letter O, not the digit zero
}

// Long random games checked after every step against the two rules: a mark never changes
// until the board is emptied, and the turn passes on every play.
TEST(GameState, RandomGamesKeepTheTwoRules)
{
    // Fixed seeds repeat the same games on every run with the same library, and the trace names
    // the seed that failed.
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        // Gives -3 to 17, 21 values of which 15 are on the board, so about half of the plays (225
        // of 441) hit a cell.
        std::uniform_int_distribution<int32_t> coordinate(-3, BoardSize + 2);
        // One step in a hundred empties the board, which leaves time for plays to fall on occupied
        // cells.
        std::uniform_int_distribution<int> action(0, 99);

        TGameState game;
        game.StartGame();
        std::array<std::array<int32_t, BoardSize>, BoardSize> model{};
        int32_t modelPlayer = 1;

        for (int step = 0; step < 5000; ++step) {
            if (action(random) == 0) {
                game.NewGame();
                // modelPlayer stays as it is, because NewGame keeps the turn.
                model = {};
            } else {
                const int32_t Col = coordinate(random);
                const int32_t Row = coordinate(random);
                const bool onBoard = Col >= 0 && Col < BoardSize && Row >= 0 && Row < BoardSize;
                // Decided from the model before PlayAt changes the game; onBoard guards the index
                // into model.
                const bool placesMark = onBoard && model[Col][Row] == EmptyCell;
                const int32_t result = game.PlayAt(Col, Row);
                // modelPlayer can stand for the mark because Player1Mark is 1 and Player2Mark is
                // 2.
                ASSERT_EQ(result, placesMark ? modelPlayer : EmptyCell) << "step " << step;
                if (placesMark)
                    model[Col][Row] = modelPlayer;
                modelPlayer = modelPlayer == 1 ? 2 : 1;
            }
            ASSERT_EQ(game.PlayerToMove, modelPlayer) << "step " << step;
            // Comparing the whole board catches a write to a wrong cell at the very step that made
            // it.
            for (int32_t Col = 0; Col < BoardSize; ++Col)
                for (int32_t Row = 0; Row < BoardSize; ++Row)
                    ASSERT_EQ(game.Board[Col][Row], model[Col][Row])
                        << "step " << step << " cell " << Col << "," << Row;
        }
    }
}

} // namespace
