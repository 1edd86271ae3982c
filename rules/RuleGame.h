#pragma once

#include "rules/Board.h"
#include "rules/PiecePlacement.h"
#include "rules/RandomDraw.h"

#include <vector>

class PendingTileManager;

namespace rules {

class GameRecords;
class RecordStore;

enum class GameMode { Classic, Bomb };

// What one drop did.
struct DropOutcome {
    bool placed = false;
    int gain = 0;
    int linesCleared = 0;
    int explosions = 0;
};

// A whole game on a plain board, without a screen: the same rule calls in the same order as
// the game screens make them, with the game-over test run right after each drop instead of
// 0.4 s (0.8 s after a clear) later. Used by tools, benchmarks and pinned-game tests.
class RuleGame {
public:
    RuleGame(GameMode mode, PendingTileManager& catalogue, RandomDraw bombDraw = cRandDraw);
    RuleGame(const RuleGame&) = delete;
    RuleGame& operator=(const RuleGame&) = delete;

    // A new game: empty board, score 0, three pieces dealt left to right.
    void restart();
    // Resumes the game saved in the mode's record; false (nothing changed) when it holds none.
    bool resume(const GameRecords& records);
    // Drops the piece of a slot (0, 1, 2 = left, middle, right) with its anchor block on a
    // board cell; the cell may lie off the board.
    DropOutcome drop(int slot, int row, int col);
    // Writes the game into the mode's record and stores all records.
    void save(GameRecords& records, RecordStore& store) const;

    GameMode mode() const { return mode_; }
    Board& board() { return plain_.board(); }
    const Board& board() const { return plain_.board(); }
    const std::vector<PiecePlacement>& pieces() const { return pieces_; }
    // Whether each waiting piece fits nowhere at the last game-over test.
    const std::vector<bool>& dimmed() const { return dimmed_; }
    int score() const { return score_; }
    int quietMoveCount() const { return quietMoveCount_; }
    bool isGameOver() const { return isGameOver_; }

private:
    const BrovikPendingTile* dealShape();
    void runGameOverTest();

    GameMode mode_;
    PendingTileManager& catalogue_;
    RandomDraw bombDraw_;
    PlainBoard plain_;
    std::vector<PiecePlacement> pieces_;
    std::vector<bool> dimmed_;
    int score_ = 0;
    int quietMoveCount_ = 0;
    bool isGameOver_ = false;
};

} // namespace rules
