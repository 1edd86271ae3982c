/*
 * Searches the orders and placements of the waiting pieces recursively for the plan with the
 * highest final value. chooseMove starts bestValue with one bit per slot; each level lists the
 * open drops, may cut them to the most promising, and recurses with the used slot's bit cleared.
 * Only the top level passes `first`, so deeper levels report a value and no move.
 */
#include "rules/bot/SearchBot.h"

#include "rules/fast/ShapeMasks.h"

#include <algorithm>
#include <array>
#include <bit>

namespace rules::bot {

// One drop open at a step of a plan, with its own value (the plan ending right after it).
struct SearchBot::Step {
    int slot = 0;
    int cell = 0;
    double value = 0.0;
    PlanState after;
};

namespace {

// Three slots times 64 anchor cells, the most drops one step can list, so the array cannot
// overflow.
constexpr int kMaxSteps = 3 * 64;

} // namespace

double SearchBot::bestValue(const BotView& view, const PlanState& state, unsigned slots, int depth,
                            Step* first) const {
    if (slots == 0 || state.exploded) {
        return state.value(weights_, 0);
    }
    std::array<Step, kMaxSteps> steps;
    int count = 0;
    for (int slot = 0; slot < view.pieceCount; ++slot) {
        const fast::ShapeMasks* shape = view.pieces[static_cast<std::size_t>(slot)];
        if ((slots & (1u << slot)) == 0 || shape == nullptr ||
            repeatsEarlierSlot(view, slots, slot)) {
            continue;
        }
        for (int i = 0; i < shape->anchorCount; ++i) {
            const int cell = shape->anchors[static_cast<std::size_t>(i)];
            if (!fast::fits(state.board.filled, *shape, cell)) {
                continue;
            }
            Step& step = steps[static_cast<std::size_t>(count++)];
            step.slot = slot;
            step.cell = cell;
            step.after = state.after(*shape, cell, view.bombMode);
            // Valued as if the plan stopped here, with the other pieces stuck. That charge is
            // equal for all drops of this step, so their ranking is unaffected; for the last piece
            // it is 0.
            step.value = step.after.value(weights_, std::popcount(slots) - 1);
        }
    }
    // Nothing left can be placed, so each remaining piece is charged as stuck: two of them at -400
    // cost 800.
    if (count == 0) {
        return state.value(weights_, std::popcount(slots));
    }
    // With the default widths, 40 drops open at depth 0 are cut to 16 and at depth 1 to 8.
    const int width = depth == 0 ? width_.firstDrops : depth == 1 ? width_.secondDrops : 0;
    const bool last = std::popcount(slots) == 1;
    if (!last && width > 0 && count > width) {
        // The best by their own value first; equal values keep slot and cell order.
        std::stable_sort(steps.begin(), steps.begin() + count,
                         [](const Step& a, const Step& b) { return a.value > b.value; });
        count = width;
    }
    // After a cut the steps stand in value order, so a tie cannot be settled by which came first;
    // slot and cell are compared instead.
    double best = kNoValue;
    for (int i = 0; i < count; ++i) {
        const Step& step = steps[static_cast<std::size_t>(i)];
        const double value =
            last ? step.value
                 : bestValue(view, step.after, slots & ~(1u << step.slot), depth + 1, nullptr);
        // Ties go to the earlier step in slot and cell order.
        if (value > best ||
            (value == best && first != nullptr &&
             (step.slot < first->slot || (step.slot == first->slot && step.cell < first->cell)))) {
            best = value;
            if (first != nullptr) {
                *first = step;
            }
        }
    }
    return best;
}

std::optional<BotMove> SearchBot::chooseMove(const BotView& view) const {
    const unsigned all = (1u << view.pieceCount) - 1;
    Step first;
    // Stays -1 if bestValue finds no drop to take.
    first.slot = -1;
    bestValue(view, PlanState::start(view), all, 0, &first);
    if (first.slot < 0) {
        return std::nullopt;
    }
    return BotMove{first.slot, first.cell / fast::kSize, first.cell % fast::kSize};
}

} // namespace rules::bot
