#include "screens/game/BrovikGameLayer.h"

#include "services/manager/BrovikGameManage.h"
#include "services/manager/GameEnvironment.h"
#include "services/manager/ProcessState.h"

int& BrovikGameLayer::curTouchId = ProcessState::get().classicTouchId;

eng::RefPtr<BrovikGameLayer> BrovikGameLayer::create() {
    auto layer = eng::makeRef<BrovikGameLayer>();
    if (!layer->initScreen()) {
        return nullptr;
    }
    return layer;
}

BrovikGameLayer::BrovikGameLayer() {
    gEnv->gameLayer = this;
}

BrovikGameLayer::~BrovikGameLayer() {
    if (gEnv->gameLayer == this) {
        gEnv->gameLayer = nullptr;
    }
}

int BrovikGameLayer::storedBestScore() const {
    return BrovikGameManage::playerData.maxScore();
}
