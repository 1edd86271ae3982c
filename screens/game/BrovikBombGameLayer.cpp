#include "screens/game/BrovikBombGameLayer.h"

#include "rules/game/Game.h"
#include "services/manager/BrovikGameManage.h"
#include "services/manager/GameEnvironment.h"
#include "services/manager/ProcessState.h"

int& BrovikBombGameLayer::curTouchId = ProcessState::get().bombTouchId;

eng::RefPtr<BrovikBombGameLayer> BrovikBombGameLayer::create() {
    auto layer = eng::makeRef<BrovikBombGameLayer>();
    if (!layer->initScreen()) {
        return nullptr;
    }
    return layer;
}

BrovikBombGameLayer::BrovikBombGameLayer() {
    gEnv->bombGameLayer = this;
}

BrovikBombGameLayer::~BrovikBombGameLayer() {
    if (gEnv->bombGameLayer == this) {
        gEnv->bombGameLayer = nullptr;
    }
}

int BrovikBombGameLayer::storedBestScore() const {
    return BrovikGameManage::playerData.bombMaxScore();
}

int BrovikBombGameLayer::getQuietMoveCount() const {
    return game != nullptr ? game->quietMoveCount() : 0;
}

void BrovikBombGameLayer::checkToCrush() {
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
    if (lastDrop.armedCell >= 0) {
        boardView.showArmed(lastDrop.armedCell);
    }
}

void BrovikBombGameLayer::shakeScreen() {
    events.shakeScreen();
}
