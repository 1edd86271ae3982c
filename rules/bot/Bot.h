#pragma once

#include "rules/bot/BoardEvaluation.h"
#include "rules/bot/BotView.h"

#include <memory>
#include <optional>
#include <string_view>

namespace rules::bot {

enum class BotKind { Greedy, Search };

// A player that chooses the next drop. Deterministic: the same view gives the same move, and
// nothing random is drawn (ties go to the lowest slot, then the lowest board cell).
class Bot {
public:
    virtual ~Bot() = default;
    // The move to make, or nullopt when no waiting piece fits anywhere.
    virtual std::optional<BotMove> chooseMove(const BotView& view) const = 0;
    virtual BotKind kind() const = 0;
};

std::unique_ptr<Bot> makeBot(BotKind kind, const EvaluationWeights& weights = {});

std::string_view botName(BotKind kind);
std::optional<BotKind> botKindByName(std::string_view name);

} // namespace rules::bot
