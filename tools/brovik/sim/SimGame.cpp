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
    return rules::bot::viewOf(game_.game());
}

SimGame::Drop SimGame::drop(const rules::bot::BotMove& move) {
    const rules::DropOutcome outcome = game_.drop(move.slot, move.row, move.col);
    return {outcome.placed, outcome.linesCleared, outcome.explosions > 0};
}

bool SimGame::holdsPieceFittingNowhere() const {
    const std::vector<bool>& dimmed = game_.dimmed();
    return std::find(dimmed.begin(), dimmed.end(), true) != dimmed.end();
}
