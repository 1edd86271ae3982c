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

void openPauseOverlay(GameScreen& screen) {
    screen.addChild(BrovikPauseLayer::create(), GameScreen::kOverlayZ);
}

void openGameOverOverlay(GameScreen& screen) {
    screen.addChild(BrovikOverLayer::create(), GameScreen::kOverlayZ);
}

} // namespace navigation
