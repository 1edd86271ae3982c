/*
 * Gives a paused player three ways on, by button or by desktop key. R and M go through the button
 * handlers with a null sender and the Ended type, while the resume keys play the sound themselves
 * and put off the removal. Every key that is acted on also turns the keyboard off, so a second key
 * press cannot start another exit.
 */
#include "screens/overlays/BrovikPauseLayer.h"

#include "services/manager/BrovikGameManage.h"
#include "services/platform/DesktopGame.h"
#include "services/platform/GloablPlatform.h"

#include "engine/actions/Actions.h"

BrovikPauseLayer::BrovikPauseLayer() : GameOverlayOf("pause.ExportJson") {}

BrovikPauseLayer::~BrovikPauseLayer() = default;

void BrovikPauseLayer::onLayoutLoaded() {
    if (DesktopGame::enabled()) {
        setKeyboardEnabled(true);
    }
}

void BrovikPauseLayer::onKeyReleased(eng::KeyCode key) {
    constexpr auto ended = eng::TouchEventType::Ended;
    switch (key) {
    case eng::KeyCode::Escape:
    case eng::KeyCode::Backspace:
    case eng::KeyCode::Return:
    case eng::KeyCode::Space:
        // Gone on the next frame, so the game screen under it does not take the same key.
        BrovikGameManage::playSoundEffect("button.mp3");
        setKeyboardEnabled(false);
        runAction(eng::RemoveSelf::create());
        break;
    case eng::KeyCode::R:
        setKeyboardEnabled(false);
        onBtnRestart(nullptr, ended);
        break;
    case eng::KeyCode::M:
        setKeyboardEnabled(false);
        onBtnLeaveGame(nullptr, ended);
        break;
    default:
        break;
    }
}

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
            // The restart has to come before the removal: removing the overlay may release it, and
            // the restart callback is stored in it.
            restartGameScreen();
            removeFromParent();
        }),
    }));
}
