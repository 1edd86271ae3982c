/*
 * Puts screens and overlays on stage. Changing to the menu or a game replaces the whole scene,
 * while the pause, game-over and leaderboard overlays become children of what is already showing.
 * The first two get a callback for restarting the game they cover; the leaderboard looks for its
 * own parent, the menu first and then the game-over overlay of a game screen.
 */
#include "screens/Navigation.h"

#include "rules/game/Game.h"
#include "screens/game/BrovikBombGameLayer.h"
#include "screens/game/BrovikGameLayer.h"
#include "screens/game/GameScreen.h"
#include "screens/menu/BrovikMainMenuLayer.h"
#include "screens/overlays/BrovikOverLayer.h"
#include "screens/overlays/BrovikPauseLayer.h"
#include "screens/overlays/LeaderboardLayer.h"
#include "services/manager/BrovikGameManage.h"

#include "engine/director/Director.h"
#include "engine/director/OnStage.h"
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
    // The mode is checked when the callback runs, not when the overlay opens, so the decision
    // follows the state at that moment.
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

void openLeaderboard() {
    const rules::Leaderboard& board = BrovikGameManage::records.leaderboard;
    if (auto* menu = eng::firstOnStage<BrovikMainMenuLayer>()) {
        // A second request while the panel is open adds no second one. The menu has no finished
        // game to point at, hence the empty highlight.
        if (!LeaderboardLayer::isOpenOn(*menu)) {
            menu->addChild(LeaderboardLayer::create(board, std::nullopt), LeaderboardLayer::kZ);
        }
        return;
    }
    auto* screen = eng::firstOnStage<GameScreen>();
    BrovikOverLayer* over =
        screen != nullptr ? eng::firstChildOf<BrovikOverLayer>(*screen) : nullptr;
    // Without a game screen or its game-over overlay nothing opens. Past this check screen is
    // known to be non-null, which the getGame call below relies on.
    if (over == nullptr || LeaderboardLayer::isOpenOn(*over)) {
        return;
    }
    std::optional<LeaderboardLayer::Highlight> highlight;
    // The highlight stays empty unless the game exists, has ended and took a place on the board;
    // the panel still opens without it.
    if (const rules::Game* game = screen->getGame(); game != nullptr && game->hasEnded()) {
        if (const auto rank = game->leaderboardRank()) {
            highlight = LeaderboardLayer::Highlight{game->mode(), *rank};
        }
    }
    over->addChild(LeaderboardLayer::create(board, highlight), LeaderboardLayer::kZ);
}

} // namespace navigation
