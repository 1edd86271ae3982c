/*
 * Adds the bomb display to the shared game screen, working from lastDrop, the result of the latest
 * drop. No bomb rule is decided here.
 */
#include "screens/game/BrovikBombGameLayer.h"

#include "rules/game/Game.h"
#include "services/manager/GameEnvironment.h"
#include "services/manager/ProcessState.h"

int& BrovikBombGameLayer::curTouchId = ProcessState::get().bombTouchId;

eng::RefPtr<BrovikBombGameLayer> BrovikBombGameLayer::create() {
    return makeScreen<BrovikBombGameLayer>();
}

BrovikBombGameLayer::BrovikBombGameLayer() : GameScreen(gEnv->bombGameLayer) {}

BrovikBombGameLayer::~BrovikBombGameLayer() = default;

int BrovikBombGameLayer::getQuietMoveCount() const {
    return game != nullptr ? game->quietMoveCount() : 0;
}

void BrovikBombGameLayer::checkToCrush() {
    // The base class handles the drop first; the bomb steps follow only if it was placed without
    // clearing.
    GameScreen::checkToCrush();
    if (lastDrop.placed && !lastDrop.cleared()) {
        notifyBomb();
        randBomb();
    }
}

void BrovikBombGameLayer::notifyBomb() {
    boardView.showBombCounts(lastDrop.bombsCounted);
    if (lastDrop.startsShake) {
        shakeScreen();
    }
}

void BrovikBombGameLayer::randBomb() {
    // A negative index means that no bomb was armed; 0 is a valid cell.
    if (lastDrop.armedCell >= 0) {
        boardView.showArmed(lastDrop.armedCell);
    }
}

void BrovikBombGameLayer::shakeScreen() {
    events.shakeScreen();
}
