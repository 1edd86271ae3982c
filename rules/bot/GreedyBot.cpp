/*
 * Values the board right after each possible single drop and keeps the highest, without asking
 * whether the other pieces still fit afterwards.
 */
#include "rules/bot/GreedyBot.h"

#include "rules/bot/Plan.h"
#include "rules/fast/ShapeMasks.h"

namespace rules::bot {

std::optional<BotMove> GreedyBot::chooseMove(const BotView& view) const {
    const PlanState start = PlanState::start(view);
    // One bit per slot, so three pieces give 0b111 and repeatsEarlierSlot compares with every
    // earlier slot.
    const unsigned all = (1u << view.pieceCount) - 1;
    std::optional<BotMove> best;
    double bestValue = kNoValue;
    for (int slot = 0; slot < view.pieceCount; ++slot) {
        const fast::ShapeMasks* shape = view.pieces[static_cast<std::size_t>(slot)];
        if (shape == nullptr || repeatsEarlierSlot(view, all, slot)) {
            continue;
        }
        for (int i = 0; i < shape->anchorCount; ++i) {
            const int cell = shape->anchors[static_cast<std::size_t>(i)];
            if (!fast::fits(start.board.filled, *shape, cell)) {
                continue;
            }
            const double value = start.after(*shape, cell, view.bombMode).value(weights_, 0);
            // Strictly greater, so a tie keeps the lower slot and cell. The start value is minus
            // infinity, so even a drop that sets off a bomb beats having no move.
            if (value > bestValue) {
                bestValue = value;
                best = BotMove{slot, cell / fast::kSize, cell % fast::kSize};
            }
        }
    }
    return best;
}

} // namespace rules::bot
