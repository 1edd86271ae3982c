#pragma once

#include "screens/overlays/GameOverlay.h"

// The pause overlay over a running game: resume, restart (after a full-screen ad) or home.
class BrovikPauseLayer : public GameOverlayOf<BrovikPauseLayer> {
public:
    // Between the restart tap (with its ad) and the restart itself.
    static constexpr float kRestartDelay = 0.25f;

    BrovikPauseLayer();
    ~BrovikPauseLayer() override;

    // Resume: the overlay goes and the game goes on.
    void onBtnClose(eng::Widget* sender, eng::TouchEventType type) override;
    // The full-screen ad, the button sound, then 0.25 s later a new game and the overlay goes.
    void onBtnRestart(eng::Widget* sender, eng::TouchEventType type) override;

    // On the desktop: Escape, Enter or Space resume, R restarts, M goes home.
    void onKeyReleased(eng::KeyCode key) override;

protected:
    void onLayoutLoaded() override;
};
