#pragma once

#include "rules/Board.h"
#include "rules/PiecePlacement.h"
#include "rules/RandomDraw.h"
#include "rules/game/Game.h"
#include "rules/game/GameMode.h"

#include <vector>

class PendingTileManager;

namespace rules {

class GameRecords;
class RecordStore;

// What one drop did.
struct DropOutcome {
    bool placed = false;
    int gain = 0;
    int linesCleared = 0;
    int explosions = 0;
};

// A game played without waiting: the game object's drop sequence, with the game-over test
// run right after each drop instead of 0.4 s (0.8 s after a clear) later, as a player who
// waits after every drop sees it. Used by tools, benchmarks and pinned-game tests.
class RuleGame {
public:
    RuleGame(GameMode mode, PendingTileManager& catalogue, RandomDraw bombDraw = cRandDraw);
    RuleGame(const RuleGame&) = delete;
    RuleGame& operator=(const RuleGame&) = delete;

    // A new game: empty board, score 0, three pieces dealt left to right.
    void restart() { game_.restart(); }
    // Resumes the game saved in the mode's record and tests it; false (nothing changed) when
    // it holds none.
    bool resume(const GameRecords& records);
    // Drops the piece of a slot (0, 1, 2 = left, middle, right) with its anchor block on a
    // board cell; the cell may lie off the board.
    DropOutcome drop(int slot, int row, int col);
    // Writes the game into the mode's record and stores all records.
    void save(GameRecords& records, RecordStore& store) const { game_.save(records, store); }

    GameMode mode() const { return game_.mode(); }
    Board& board() { return game_.board(); }
    const Board& board() const { return game_.board(); }
    const std::vector<PiecePlacement>& pieces() const { return game_.pieces(); }
    // Whether each waiting piece fits nowhere at the last game-over test.
    const std::vector<bool>& dimmed() const { return game_.dimmed(); }
    int score() const { return game_.score(); }
    int quietMoveCount() const { return game_.quietMoveCount(); }
    bool isGameOver() const { return game_.isGameOver(); }
    // The game object itself, for callers that want its timeline too.
    Game& game() { return game_; }

private:
    Game game_;
};

} // namespace rules
