/*
 * Turns a bot kind into a player or a name, and a name back into a kind; a kind other than Search
 * gives the greedy bot.
 */
#include "rules/bot/Bot.h"

#include "rules/bot/GreedyBot.h"
#include "rules/bot/SearchBot.h"

namespace rules::bot {

std::unique_ptr<Bot> makeBot(BotKind kind, const EvaluationWeights& weights) {
    if (kind == BotKind::Search) {
        return std::make_unique<SearchBot>(weights);
    }
    return std::make_unique<GreedyBot>(weights);
}

std::string_view botName(BotKind kind) {
    return kind == BotKind::Search ? "search" : "greedy";
}

// The match is exact and case-sensitive; other text, the empty string included, gives nullopt.
std::optional<BotKind> botKindByName(std::string_view name) {
    if (name == "greedy") {
        return BotKind::Greedy;
    }
    if (name == "search") {
        return BotKind::Search;
    }
    return std::nullopt;
}

} // namespace rules::bot
