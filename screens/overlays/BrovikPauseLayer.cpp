#include "screens/overlays/BrovikPauseLayer.h"

#include "services/manager/BrovikGameManage.h"
#include "services/platform/GloablPlatform.h"

#include "engine/actions/Actions.h"

eng::RefPtr<BrovikPauseLayer> BrovikPauseLayer::create() {
    return eng::makeRef<BrovikPauseLayer>();
}

BrovikPauseLayer::BrovikPauseLayer() : GameOverlay("pause.ExportJson") {}

BrovikPauseLayer::~BrovikPauseLayer() = default;

void BrovikPauseLayer::onBtnClose(eng::Widget*, eng::TouchEventType type) {
    if (type != eng::TouchEventType::Ended) {
        return;
    }
    BrovikGameManage::playSoundEffect("button.mp3");
    removeFromParent();
}

void BrovikPauseLayer::onBtnRestart(eng::Widget*, eng::TouchEventType type) {
    if (type != eng::TouchEventType::Ended) {
        return;
    }
    GloablPlatform::showFullAd();
    BrovikGameManage::playSoundEffect("button.mp3");
    runAction(eng::Sequence::create({
        eng::DelayTime::create(kRestartDelay),
        eng::CallFunc::create([this] {
            restartGameScreen();
            removeFromParent();
        }),
    }));
}
