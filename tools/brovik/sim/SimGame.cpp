/*
 * Builds the catalogue and then starts the game, both on draw functions that share the state of
 * random_, so the order of these steps is part of what makes a seed give the same game.
 */
#include "tools/brovik/sim/SimGame.h"

#include "rules/bot/Hint.h"

#include <algorithm>
#include <vector>

SimGame::SimGame(rules::GameMode mode, unsigned seed)
    : random_(seed), catalogue_(random_.draw()), game_(mode, catalogue_, random_.draw()) {
    catalogue_.build();
    game_.restart();
}

rules::bot::BotView SimGame::view() {
    return rules::bot::viewOf(game_);
}

rules::DropResult SimGame::drop(const rules::bot::BotMove& move) {
    return game_.dropAndTest(move.slot, move.row, move.col);
}

bool SimGame::holdsPieceFittingNowhere() const {
    const std::vector<bool>& dimmed = game_.dimmed();
    return std::find(dimmed.begin(), dimmed.end(), true) != dimmed.end();
}
