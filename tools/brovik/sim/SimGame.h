#pragma once

#include "rules/PendingTileManager.h"
#include "rules/bot/BotView.h"
#include "rules/game/Game.h"
#include "tools/brovik/sim/LaunchRandom.h"

// One game played without screens through the game's own drop sequence, dealt from its own
// catalogue and random numbers as a fresh launch seeded with `seed` deals it. The only place
// where the simulator touches the game.
class SimGame {
public:
    SimGame(rules::GameMode mode, unsigned seed);
    SimGame(const SimGame&) = delete;
    SimGame& operator=(const SimGame&) = delete;

    rules::bot::BotView view();
    // Drops a waiting piece (placed false when it does not fit there: nothing changes).
    rules::DropResult drop(const rules::bot::BotMove& move);

    bool isGameOver() const { return game_.isGameOver(); }
    int score() const { return game_.score(); }
    // Whether some waiting piece fits nowhere at the latest game-over test.
    bool holdsPieceFittingNowhere() const;

private:
    LaunchRandom random_;
    PendingTileManager catalogue_;
    rules::Game game_;
};
