#pragma once

#include "rules/bot/BoardEvaluation.h"
#include "rules/bot/BotView.h"
#include "rules/fast/FastBoard.h"

#include <limits>

namespace rules::bot {

// Where a plan of drops has got to: the board after them and what they did on the way.
struct PlanState {
    fast::FastBoard board;
    int quietMoveCount = 0;
    int gain = 0;
    int armings = 0; // bombs the plan's quiet drops arm (where is up to the random numbers)
    bool exploded = false;

    static PlanState start(const BotView& view);

    // The plan with one more drop, which must fit.
    PlanState after(const fast::ShapeMasks& shape, int cell, bool bombMode) const;

    // What the plan is worth, `stuck` waiting pieces left unplaced. A plan that sets off a
    // bomb loses the game: it comes after every plan that does not.
    double value(const EvaluationWeights& weights, int stuck) const;
};

constexpr double kLostValue = -1e12;
constexpr double kNoValue = -std::numeric_limits<double>::infinity();

// Two slots holding the same shape give the same plans: only the first of them is tried.
bool repeatsEarlierSlot(const BotView& view, unsigned slots, int slot);

} // namespace rules::bot
