#pragma once

#include "screens/overlays/GameOverlay.h"

#include "engine/input/KeyCode.h"

#include <cstdint>

namespace eng {
class TextAtlas;
}

// The game-over overlay: counts the final score up, shows the running mode's best score, and
// offers the leaderboards, restart and home. The back key goes home. After a game of more
// than 10000 points it may ask the player to rate the game.
class BrovikOverLayer : public GameOverlayOf<BrovikOverLayer> {
public:
    static constexpr std::int32_t kSlowStep = 6;
    // Below this score the count grows by kSlowStep a frame; from it on it takes 50 frames.
    static constexpr std::int32_t kFastCountFrom = 450;
    static constexpr std::int32_t kFastCountFrames = 50;
    // Only games above this score count towards the rating prompt.
    static constexpr std::int32_t kRatingScore = 10000;
    static constexpr int kRefusalsBeforeGivingUp = 3;

    BrovikOverLayer();
    ~BrovikOverLayer() override;

    // The leaderboards, with both modes' best scores; the overlay stays open.
    void onBtnClose(eng::Widget* sender, eng::TouchEventType type) override;
    // A new game at once; the overlay goes.
    void onBtnRestart(eng::Widget* sender, eng::TouchEventType type) override;

    // The rating prompt's answers: the store page, or one more refusal.
    void onRateYes(eng::Widget* sender, eng::TouchEventType type);
    void onRateNo(eng::Widget* sender, eng::TouchEventType type);

    // One step of the count-up per frame; when it is done, the rating rule.
    void update(float dt) override;
    void onKeyReleased(eng::KeyCode key) override;

    eng::TextAtlas* getScoreLabel() const { return scoreLabel; }
    std::int32_t getShownScore() const { return shownScore; }
    std::int32_t getStep() const { return step; }
    // On the desktop: the game just ended beat the mode's best, and the best's caption says so.
    bool showsNewBest() const { return newBest; }

protected:
    void onLayoutLoaded() override;

private:
    void applyRatingRule();
    void showNewBest();
    void showBest();

    eng::TextAtlas* scoreLabel = nullptr;
    std::int32_t shownScore = 0;
    bool newBest = false;
    eng::TextAtlas* bestLabel = nullptr;
    std::int32_t step = kSlowStep;
};
