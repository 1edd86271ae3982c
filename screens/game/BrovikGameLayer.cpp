/*
 * Sets up the shared game screen for classic play, with gEnv->gameLayer and the process-wide
 * classicTouchId as its own state.
 */
#include "screens/game/BrovikGameLayer.h"

#include "services/manager/GameEnvironment.h"
#include "services/manager/ProcessState.h"

int& BrovikGameLayer::curTouchId = ProcessState::get().classicTouchId;

eng::RefPtr<BrovikGameLayer> BrovikGameLayer::create() {
    return makeScreen<BrovikGameLayer>();
}

BrovikGameLayer::BrovikGameLayer() : GameScreen(gEnv->gameLayer) {}

BrovikGameLayer::~BrovikGameLayer() = default;
