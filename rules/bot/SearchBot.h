#pragma once

#include "rules/bot/Bot.h"
#include "rules/bot/Plan.h"

namespace rules::bot {

// How widely the search looks: of the drops open at each step of a plan, only the best by
// their own value are followed further (0 follows all of them). The last piece of a plan is
// always tried on every cell.
struct SearchWidth {
    int firstDrops = 16;
    int secondDrops = 8;
};

// Looks at the orders of the waiting pieces and the placements of each (the pieces dealt
// meanwhile are unknown, so the plan covers the three that wait), and makes the first drop
// of the plan whose points plus the value of its final board are highest. A piece the plan
// cannot place costs as much as a game nearly lost.
class SearchBot final : public Bot {
public:
    explicit SearchBot(const EvaluationWeights& weights = {}, SearchWidth width = {})
        : weights_(weights), width_(width) {}
    std::optional<BotMove> chooseMove(const BotView& view) const override;
    BotKind kind() const override { return BotKind::Search; }

private:
    struct Step;
    double bestValue(const BotView& view, const PlanState& state, unsigned slots, int depth,
                     Step* first) const;

    EvaluationWeights weights_;
    SearchWidth width_;
};

} // namespace rules::bot
