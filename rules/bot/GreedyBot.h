#pragma once

#include "rules/bot/Bot.h"

namespace rules::bot {

// Looks one drop ahead: of every waiting piece on every cell where it fits, the drop whose
// points plus the value of the board it leaves are highest.
class GreedyBot final : public Bot {
public:
    explicit GreedyBot(const EvaluationWeights& weights = {}) : weights_(weights) {}
    std::optional<BotMove> chooseMove(const BotView& view) const override;
    BotKind kind() const override { return BotKind::Greedy; }

private:
    EvaluationWeights weights_;
};

} // namespace rules::bot
