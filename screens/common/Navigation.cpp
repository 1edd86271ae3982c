/*
 * Replaces the running scene with a newly built one, passing kSceneFade to the director each time.
 * The two game functions first fill the new scene with a game layer, then move it to the director,
 * so no reference to it is kept here.
 */
#include "screens/common/Navigation.h"

#include "screens/game/BrovikBombGameLayer.h"
#include "screens/game/BrovikGameLayer.h"
#include "screens/game/GameScreen.h"

#include "engine/director/Director.h"
#include "engine/scene/Scene.h"

namespace navigation {

eng::RefPtr<eng::Scene> mainMenuScene() { return eng::Scene::create(); }

void toMainMenu() { eng::Director::getInstance().replaceScene(mainMenuScene(), kSceneFade); }

void toClassicGame() {
    auto scene = eng::Scene::create();
    scene->addChild(BrovikGameLayer::create());
    eng::Director::getInstance().replaceScene(std::move(scene), kSceneFade);
}

void toBombGame() {
    auto scene = eng::Scene::create();
    scene->addChild(BrovikBombGameLayer::create());
    eng::Director::getInstance().replaceScene(std::move(scene), kSceneFade);
}

void openPauseOverlay(GameScreen&) {}

void openGameOverOverlay(GameScreen&) {}

} // namespace navigation
