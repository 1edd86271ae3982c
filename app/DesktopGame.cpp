/*
 * Flips static switches in the services and the game screen, and hands over the leaderboard opener
 * without calling it.
 */
#include "app/DesktopGame.h"

#include "screens/Navigation.h"
#include "screens/game/GameScreen.h"
#include "services/platform/DesktopGame.h"
#include "services/platform/GloablPlatform.h"

void enableDesktopGame() {
    DesktopGame::enable(true);
    GameScreen::enableHintKey(true);
    GloablPlatform::setLocalLeaderboards(&navigation::openLeaderboard);
}
