/*
 * Plays a game object without its delays. A drop runs the pending tests before it returns, so the
 * game-over state is already current for the caller, while the returned outcome comes from the
 * drop itself.
 */
#include "rules/RuleGame.h"

namespace rules {

RuleGame::RuleGame(GameMode mode, PendingTileManager& catalogue, RandomDraw bombDraw)
    : game_(mode, catalogue, std::move(bombDraw)) {}

bool RuleGame::resume(const GameRecords& records) {
    if (!game_.resume(records)) {
        return false;
    }
    (void)game_.checkGameOver();
    return true;
}

DropOutcome RuleGame::drop(int slot, int row, int col) {
    const DropResult result = game_.drop(slot, row, col);
    game_.runPendingTests();
    return {result.placed, result.gain, result.linesCleared, result.explosions};
}

} // namespace rules
