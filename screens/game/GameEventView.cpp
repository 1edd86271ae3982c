/*
 * Turns the events of the game's timeline into sounds, sprites and actions on the game screen.
 * show() picks the reaction to each event, while shakeScreen() is called separately by the screen.
 * The banner pointer and the shaking flag record what is still on the screen, so that clear() can
 * undo it before another game starts.
 */
#include "screens/game/GameEventView.h"

#include "rules/game/Game.h"
#include "rules/game/GameEvent.h"
#include "rules/game/GameTiming.h"
#include "screens/Navigation.h"
#include "screens/game/GameScreen.h"
#include "screens/game/PieceTray.h"
#include "services/manager/BrovikGameManage.h"
#include "services/platform/DesktopGame.h"
#include "services/platform/GloablPlatform.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"

#include <vector>

namespace {

// Ten small jolts that add up to nothing, so the screen ends where it started.
const eng::Vec2 kShakeMoves[rules::timing::kShakeSteps] = {{-8, -1}, {16, 2},  {-16, -2}, {16, 2},
                                                           {-8, -1}, {-8, -1}, {16, 2},   {-16, -2},
                                                           {16, 2},  {-8, -1}};

float seconds(double s) {
    return static_cast<float>(s);
}

} // namespace

void GameEventView::show(const rules::GameEvent& event) {
    switch (event.kind) {
    case rules::GameEvent::Kind::Tested:
        // The hint: a piece that fits nowhere is dimmed.
        tray_.dim(event.fitsNowhere);
        break;
    case rules::GameEvent::Kind::GameOver:
        BrovikGameManage::playSoundEffect("GameOver.mp3");
        showBanner(event.finalScore);
        break;
    case rules::GameEvent::Kind::ShowFullAd:
        GloablPlatform::showFullAd();
        break;
    case rules::GameEvent::Kind::OpenOverlay:
        navigation::openGameOverOverlay(screen_);
        break;
    }
}

void GameEventView::showBanner(int finalScore) {
    namespace timing = rules::timing;
    const eng::Size area = screen_.layoutSize();
    const float w = area.width;
    const float h = area.height;
    auto picture = eng::Sprite::createWithSpriteFrameName("over_brovik.png");
    // Starts above the top edge. With a height of 1280 the banner goes from 1472 down to 704,
    // settles at 640, waits, and leaves to 1472 again.
    picture->setPosition(w * 0.5f, 1.15f * h);
    BrovikGameManage::TotalScore = finalScore;
    picture->runAction(eng::Sequence::create({
        eng::MoveTo::create(seconds(timing::kBannerDropIn), {w * 0.5f, 0.55f * h}),
        eng::MoveTo::create(seconds(timing::kBannerSettle), {w * 0.5f, 0.5f * h}),
        eng::DelayTime::create(seconds(timing::kBannerHold)),
        eng::MoveTo::create(seconds(timing::kBannerLeave), {w * 0.5f, 1.15f * h}),
    }));
    // On the desktop, why the game ended, under the banner.
    const rules::Game* game = screen_.getGame();
    if (DesktopGame::enabled() && game != nullptr &&
        game->endCause() != rules::Game::EndCause::None) {
        auto reason = eng::Sprite::createWithSpriteFrameName(
            game->endCause() == rules::Game::EndCause::Explosion ? "reason_bomb.png"
                                                                 : "reason_no_room.png");
        const eng::Size size = picture->getContentSize();
        // The position is in the banner's own coordinates, so the negative height puts the reason
        // below the banner's lower edge, and it travels with the banner.
        reason->setPosition(size.width * 0.5f, -kReasonGap);
        reason->setTag(kReasonTag);
        picture->addChild(std::move(reason));
    }
    if (banner != nullptr) {
        banner->removeFromParent();
    }
    // The sequence moves the banner out of view without removing it, so this pointer remains in
    // use until clear() or the next banner takes the sprite away.
    banner = picture.get();
    screen_.addChild(std::move(picture), kBannerZ);
}

void GameEventView::shakeScreen() {
    // The position is recorded only while the screen is at rest. Taken in the middle of a shake,
    // it would be a displaced spot, and clear() would restore the screen to that.
    if (!shaking) {
        restingPlace = screen_.getPosition();
    }
    shaking = true;
    std::vector<eng::RefPtr<eng::Action>> steps;
    // Added up, the horizontal moves run through -8, 8, -8, 8, 0 and then the same again, so the
    // screen passes its resting place halfway and ends on it.
    for (const eng::Vec2& move : kShakeMoves) {
        steps.push_back(eng::MoveBy::create(seconds(rules::timing::kShakeStep), move));
    }
    // Comes after the last jolt, when the moves have cancelled out and there is no position left
    // to restore.
    steps.push_back(eng::CallFunc::create([this] { shaking = false; }));
    auto shake = eng::Sequence::create(std::move(steps));
    shake->setTag(kShakeTag);
    screen_.runAction(std::move(shake));
}

void GameEventView::clear() {
    if (shaking) {
        // The shake is stopped before the position is restored, or its remaining jolts would move
        // the screen away again. Stopping it also skips the callback at its end, so the flag is
        // reset by hand.
        screen_.stopActionByTag(kShakeTag);
        screen_.setPosition(restingPlace);
        shaking = false;
    }
    if (banner != nullptr) {
        banner->removeFromParent();
        banner = nullptr;
    }
}
