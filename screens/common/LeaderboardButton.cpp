/*
 * Takes both best scores from the shared player data at the moment of the press, so nothing is
 * cached here.
 */
#include "screens/common/LeaderboardButton.h"

#include "services/manager/BrovikGameManage.h"
#include "services/platform/GloablPlatform.h"

void pressLeaderboardButton() {
    BrovikGameManage::playSoundEffect("button.mp3");
    const rules::PlayerData& player = BrovikGameManage::playerData;
    GloablPlatform::showLeaderboardsWithScores(player.maxScore(), player.bombMaxScore());
}
