#pragma once

#include "rules/bot/BotView.h"

#include <optional>

namespace rules {
class Game;
}

namespace rules::bot {

// What a player of a game sees, for a bot: its board, waiting pieces and bomb state.
BotView viewOf(const Game& game);

// The hint: the drop the search bot would make now, and the board cells the piece would
// cover (a mask, bit row * 8 + col). Nothing while the game is locked or nothing fits.
struct Hint {
    BotMove move;
    int color = 0; // the piece's colour value
    fast::CellMask cells = 0;
};
std::optional<Hint> hintFor(const Game& game);

} // namespace rules::bot
