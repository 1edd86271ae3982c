/*
 * Translates a running game into a bot's view, lets a search bot with default weights choose, and
 * adds the colour and covered cells of that drop.
 */
#include "rules/bot/Hint.h"

#include "rules/bot/SearchBot.h"
#include "rules/fast/ShapeMasks.h"
#include "rules/game/Game.h"

#include <vector>

namespace rules::bot {

BotView viewOf(const Game& game) {
    std::vector<const BrovikPendingTile*> shapes;
    for (const PiecePlacement& piece : game.pieces()) {
        shapes.push_back(piece.shape);
    }
    return BotView::of(game.board(), shapes, game.mode() == GameMode::Bomb, game.quietMoveCount());
}

std::optional<Hint> hintFor(const Game& game) {
    if (game.isGameOver() || game.hasLeft()) {
        return std::nullopt;
    }
    const BotView view = viewOf(game);
    const auto move = SearchBot().chooseMove(view);
    if (!move) {
        return std::nullopt;
    }
    Hint hint;
    hint.move = *move;
    hint.color = game.pieces()[static_cast<std::size_t>(move->slot)].color();
    // The view keeps slot order, so one slot number serves both lists. The pointer is not null,
    // because the search skips slots without a shape. A move to (7, 5) reads at[61].
    hint.cells = view.pieces[static_cast<std::size_t>(move->slot)]
                     ->at[static_cast<std::size_t>(move->row * fast::kSize + move->col)];
    return hint;
}

} // namespace rules::bot
