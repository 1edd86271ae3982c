#include "screens/Navigation.h"

#include "screens/game/BrovikBombGameLayer.h"
#include "screens/game/BrovikGameLayer.h"
#include "screens/game/GameScreen.h"
#include "screens/menu/BrovikMainMenuLayer.h"
#include "screens/overlays/BrovikOverLayer.h"
#include "screens/overlays/BrovikPauseLayer.h"

#include "engine/director/Director.h"
#include "engine/scene/Scene.h"

namespace navigation {

namespace {

void crossFadeTo(eng::RefPtr<eng::Node> screen) {
    auto scene = eng::Scene::create();
    scene->addChild(std::move(screen));
    eng::Director::getInstance().replaceScene(std::move(scene), kSceneFade);
}

} // namespace

eng::RefPtr<eng::Scene> mainMenuScene() {
    return BrovikMainMenuLayer::createScene();
}

void toMainMenu() {
    eng::Director::getInstance().replaceScene(mainMenuScene(), kSceneFade);
}

void toClassicGame() {
    crossFadeTo(BrovikGameLayer::create());
}

void toBombGame() {
    crossFadeTo(BrovikBombGameLayer::create());
}

namespace {

// Lays an overlay over a game screen, which it restarts if that screen plays the running
// mode (an overlay outlives no screen: it is the screen's child).
void cover(GameScreen& screen, eng::RefPtr<GameOverlay> overlay) {
    overlay->setRestartCovered([&screen] {
        if (screen.playsRunningMode()) {
            screen.restart();
        }
    });
    screen.addChild(std::move(overlay), GameScreen::kOverlayZ);
}

} // namespace

void openPauseOverlay(GameScreen& screen) {
    cover(screen, BrovikPauseLayer::create());
}

void openGameOverOverlay(GameScreen& screen) {
    cover(screen, BrovikOverLayer::create());
}

} // namespace navigation
