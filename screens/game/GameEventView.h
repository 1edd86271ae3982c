#pragma once

#include "engine/math/Vec2.h"

namespace rules {
struct GameEvent;
}

namespace eng {
class Sprite;
}

class GameScreen;
class PieceTray;

// The game's events as the player sees them, on the screen that shows the game: the dimmed
// pieces after a game-over test, the game-over banner dropping in and out, the full-screen
// ad, the game-over overlay, and the bomb's explosion shake. The game decides what happens
// and when (its timeline); this only shows it.
class GameEventView {
public:
    static constexpr int kBannerZ = 40;
    static constexpr int kShakeTag = 0x5aa5;

    GameEventView(GameScreen& screen, PieceTray& tray) : screen_(screen), tray_(tray) {}

    // The desktop's line under the banner saying why the game ended (a child of the banner).
    static constexpr int kReasonTag = 7302;
    static constexpr float kReasonGap = 10.0f;
    GameEventView(const GameEventView&) = delete;
    GameEventView& operator=(const GameEventView&) = delete;

    // Shows one event of the game's timeline.
    void show(const rules::GameEvent& event);
    // The explosion: ten small jolts of the whole screen that add up to nothing.
    void shakeScreen();
    // What a game left on screen goes with it (a restart): the banner, a shake cut short.
    void clear();

private:
    void showBanner(int finalScore);

    GameScreen& screen_;
    PieceTray& tray_;
    // The game-over banner of the running game, if it has come.
    eng::Sprite* banner = nullptr;
    // Where the screen rests while it is not shaking.
    eng::Vec2 restingPlace;
    bool shaking = false;
};
