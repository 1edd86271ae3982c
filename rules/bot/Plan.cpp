/*
 * Plays drops ahead on copies of a fast board without any random draw, and turns the outcome into
 * one number by which the bots compare plans.
 */
#include "rules/bot/Plan.h"

#include "rules/BombRules.h"
#include "rules/fast/ShapeMasks.h"

namespace rules::bot {

PlanState PlanState::start(const BotView& view) {
    PlanState state;
    state.board = view.board;
    state.quietMoveCount = view.quietMoveCount;
    return state;
}

// Works on a copy and leaves this state as it was, so a search can branch from it many times.
PlanState PlanState::after(const fast::ShapeMasks& shape, int cell, bool bombMode) const {
    PlanState next = *this;
    const fast::FastDrop drop = fast::commit(next.board, shape, cell, bombMode);
    next.gain += drop.gain;
    if (bombMode && drop.quiet) {
        next.exploded = next.exploded || drop.explosions > 0;
        // With a period of 5, a counter at 4 becomes 5, counts one arming and returns to 0.
        if (++next.quietMoveCount % kBombArmingPeriod == 0) {
            ++next.armings;
            next.quietMoveCount = 0;
        }
    }
    return next;
}

double PlanState::value(const EvaluationWeights& weights, int stuck) const {
    const double worth = weights.gain * gain + evaluateBoard(board, weights) +
                         weights.arming * armings + weights.stuckPiece * stuck;
    // The penalty is added to the worth, so plans that all explode are still ranked among
    // themselves.
    return exploded ? kLostValue + worth : worth;
}

// Comparing pointers is enough, as shapeMasks returns the same object for the same shape. Slots
// already used up do not count: once slot 0 is dropped, its twin in slot 2 must be tried.
bool repeatsEarlierSlot(const BotView& view, unsigned slots, int slot) {
    const fast::ShapeMasks* shape = view.pieces[static_cast<std::size_t>(slot)];
    for (int earlier = 0; earlier < slot; ++earlier) {
        if ((slots & (1u << earlier)) != 0 &&
            view.pieces[static_cast<std::size_t>(earlier)] == shape) {
            return true;
        }
    }
    return false;
}

} // namespace rules::bot
