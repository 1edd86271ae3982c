/*
 * Shows a game's result by counting the score up, then applies the rule for asking the player to
 * rate the game. onLayoutLoaded finds the labels, chooses the step and starts update, which raises
 * shownScore to the total and then unschedules itself. The best score is redrawn after each step
 * because it may follow shownScore. Either label may be absent from the layout without stopping
 * the count. The play count, the refusals and the flag that ends the asking are kept in the
 * settings store, so they outlast the overlay.
 */
#include "screens/overlays/BrovikOverLayer.h"

#include "rules/game/Game.h"
#include "rules/records/RecordLimits.h"
#include "screens/Navigation.h"
#include "screens/common/BackKey.h"
#include "screens/common/FitLabel.h"
#include "screens/common/LeaderboardButton.h"
#include "screens/dialog/CommonSure.h"
#include "screens/game/GameScreen.h"
#include "screens/overlays/LeaderboardLayer.h"
#include "services/manager/BrovikGameManage.h"
#include "services/manager/SettingsKeys.h"
#include "services/platform/DesktopGame.h"
#include "services/platform/GloablPlatform.h"
#include "util/BrovikStringConverter.h"

#include "engine/actions/Actions.h"
#include "engine/app/UserSettings.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/WidgetLookup.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr float kPulseScale = 1.3f;
// Widths the digits may take inside the result plates (400 wide); the score's leaves room
// for its pulse.
constexpr float kPlateRoom = 360.0f;
// About 276.9, which the pulse's peak of 1.3 brings back to the full 360.
constexpr float kScoreRoom = kPlateRoom / kPulseScale;
constexpr float kPulseHalf = 0.5f;

std::string decimal(std::int32_t value) {
    return BrovikStringConverter::toString(value, 0, ' ', 0);
}

eng::SettingsStore& settings() {
    return eng::UserSettings::get();
}

} // namespace

BrovikOverLayer::BrovikOverLayer() : GameOverlayOf("over.ExportJson") {}

BrovikOverLayer::~BrovikOverLayer() = default;

void BrovikOverLayer::onLayoutLoaded() {
    scoreLabel = eng::seekWidgetByName<eng::TextAtlas>(layout, "curScore");
    if (scoreLabel != nullptr) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", 0);
        scoreLabel->setString(text);
    }
    bestLabel = eng::seekWidgetByName<eng::TextAtlas>(layout, "maxScore");
    showBest();
    showNewBest();
    const std::int32_t total = BrovikGameManage::TotalScore;
    // A large total is split so that the count takes about kFastCountFrames updates, or somewhat
    // more since the division rounds down. kFastCountFrom must not be below kFastCountFrames, or
    // the step could be 0 and the count would never end.
    step = total < kFastCountFrom ? kSlowStep : total / kFastCountFrames;
    BrovikGameManage::playSoundEffect("highscore.mp3");
    scheduleUpdate();
    setKeyboardEnabled(true);
}

void BrovikOverLayer::showNewBest() {
    // The cast gives null unless the overlay is already a child of a GameScreen, and the caption
    // then stays as laid out.
    const auto* screen = dynamic_cast<const GameScreen*>(getParent());
    const rules::Game* game = screen != nullptr ? screen->getGame() : nullptr;
    if (!DesktopGame::enabled() || game == nullptr || !game->hasEnded() || !game->newBest()) {
        return;
    }
    if (auto* caption = eng::seekWidgetByName<eng::ImageView>(layout, "bestCaption")) {
        caption->loadTexture("caption_new_best.png");
        newBest = true;
    }
}

void BrovikOverLayer::update(float) {
    const std::int32_t total = BrovikGameManage::TotalScore;
    // Tested before adding, so the end is noticed on the update after the total was drawn.
    if (shownScore >= total) {
        applyRatingRule();
        // Without this the rating rule would run again on the next update and count the same game
        // twice.
        unscheduleUpdate();
        return;
    }
    // In 64 bits: a step added to a score near the top of the range must not overflow.
    shownScore = static_cast<std::int32_t>(
        std::min<std::int64_t>(std::int64_t{shownScore} + step, std::int64_t{total}));
    if (scoreLabel != nullptr) {
        // Kept because fitLabelWidth overwrites the scale that a running pulse has reached.
        const float pulse = scoreLabel->getScale();
        const float before = scoreLabel->getContentSize().width;
        scoreLabel->setString(decimal(shownScore));
        fitLabelWidth(*scoreLabel, 1.0f, kScoreRoom);
        const float fit = scoreLabel->getScale();
        // A number shrunk further restarts the pulse at its own, smaller scale.
        const float fitBefore = before > kScoreRoom ? kScoreRoom / before : 1.0f;
        // If the old number was 250 wide, fitBefore is 1; a new one 300 wide fits at about 0.92,
        // so the running pulse, aimed at the larger scale, is dropped.
        if (fit < fitBefore) {
            scoreLabel->stopAllActions();
        }
        if (scoreLabel->getNumberOfRunningActions() != 0) {
            // The pulse under way still suits this width, so it goes on from where it was.
            scoreLabel->setScale(pulse);
        } else {
            // Starts no larger than the fit, then grows for half a second and shrinks for another.
            // Later updates leave it alone until it ends, so the pulse repeats about once a second
            // during the count.
            scoreLabel->setScale(std::min(pulse, fit));
            scoreLabel->runAction(eng::Sequence::create({
                eng::ScaleTo::create(kPulseHalf, fit * kPulseScale),
                eng::ScaleTo::create(kPulseHalf, fit),
            }));
        }
    }
    showBest();
}

void BrovikOverLayer::showBest() {
    if (bestLabel == nullptr) {
        return;
    }
    const rules::PlayerData& player = BrovikGameManage::playerData;
    std::int32_t best = BrovikGameManage::bBombLayer ? player.bombMaxScore() : player.maxScore();
    // While the score counts up, the best so far: the best before this game, or the score as
    // shown once it passes it.
    const auto* screen = dynamic_cast<const GameScreen*>(getParent());
    const rules::Game* game = screen != nullptr ? screen->getGame() : nullptr;
    if (game != nullptr && game->hasEnded() && game->newBest()) {
        // With an earlier best of 900, a shown score of 400 gives 900 and one of 950 gives 950.
        best = std::max(game->bestBefore(), shownScore);
    }
    bestLabel->setString(decimal(best));
    fitLabelWidth(*bestLabel, 1.0f, kPlateRoom);
}

void BrovikOverLayer::applyRatingRule() {
    // A score equal to kRatingScore is not enough, and such a game is not added to the play count
    // either.
    if (BrovikGameManage::TotalScore <= kRatingScore) {
        return;
    }
    const int playTimes = settings().getIntegerForKey(settings_keys::kPlayTimes, 0);
    // The rating counters are flushed at once, so a crash cannot bring the prompt back.
    settings().setIntegerForKey(settings_keys::kPlayTimes, rules::addToCounter(playTimes, 1));
    settings().flush();
    // Tests the count from before this game. A missing key reads as 0, so the first game that
    // qualifies can already bring up the dialog.
    if (playTimes < 0 || settings().getIntegerForKey(settings_keys::kRate, 0) != 0) {
        return;
    }
    // The counters keep the phone's rules; a desktop has no store page to rate the game on.
    if (DesktopGame::enabled()) {
        return;
    }
    auto dialog = CommonSure::create();
    dialog->InitMenu(CommonSure::kRateMode);
    if (dialog->getLayout() == nullptr) {
        return; // no panel: the player is simply not asked this time
    }
    dialog->RegisterSureCallBack(this, &BrovikOverLayer::onRateYes);
    dialog->RegisterCancelCallBack(this, &BrovikOverLayer::onRateNo);
    addChild(std::move(dialog), CommonSure::kDialogZ);
}

void BrovikOverLayer::onRateYes(eng::Widget*, eng::TouchEventType) {
    // Stored before the jump, so the answer is kept even if the game does not come back from the
    // store page.
    settings().setIntegerForKey(settings_keys::kRate, 1);
    settings().flush();
    GloablPlatform::jumpToCommentArea();
}

void BrovikOverLayer::onRateNo(eng::Widget*, eng::TouchEventType) {
    const int refusals =
        rules::addToCounter(settings().getIntegerForKey(settings_keys::kCancelRate, 0), 1);
    settings().setIntegerForKey(settings_keys::kCancelRate, refusals);
    // Enough refusals set the same flag as a yes, and applyRatingRule then stops asking.
    if (refusals >= kRefusalsBeforeGivingUp) {
        settings().setIntegerForKey(settings_keys::kRate, 1);
    }
    settings().flush();
}

// Despite the name, this acts as the leaderboard button and does not remove the overlay itself.
void BrovikOverLayer::onBtnClose(eng::Widget*, eng::TouchEventType type) {
    if (type == eng::TouchEventType::Ended) {
        pressLeaderboardButton();
    }
}

void BrovikOverLayer::onBtnRestart(eng::Widget*, eng::TouchEventType type) {
    if (type != eng::TouchEventType::Ended) {
        return;
    }
    // Removal from the parent may drop the last other reference, and this one keeps the object
    // alive until the method returns.
    const eng::RefPtr<BrovikOverLayer> keepAlive(this);
    BrovikGameManage::playSoundEffect("button.mp3");
    restartGameScreen();
    removeFromParent();
}

void BrovikOverLayer::onKeyReleased(eng::KeyCode key) {
    // While the leaderboards are open on this overlay, its own keys do nothing, so a back key does
    // not also leave for the menu.
    if (LeaderboardLayer::isOpenOn(*this)) {
        return;
    }
    // On the desktop: R restarts, L shows the leaderboards.
    if (DesktopGame::enabled() && key == eng::KeyCode::R) {
        // Keys go off first so that a second R cannot start another restart.
        setKeyboardEnabled(false);
        onBtnRestart(nullptr, eng::TouchEventType::Ended);
        return;
    }
    if (DesktopGame::enabled() && key == eng::KeyCode::L) {
        onBtnClose(nullptr, eng::TouchEventType::Ended);
        return;
    }
    if (isBackKey(key)) {
        navigation::toMainMenu();
    }
}
