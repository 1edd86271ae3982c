#pragma once

#include "engine/base/RefPtr.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Layer.h"

#include <vector>

namespace eng {
class LabelAtlas;
class Sprite;
} // namespace eng

namespace demo {

// The demo's one screen: a board of cells that blocks drop onto, pulse on and fade from, a
// piece gliding below it, a ring effect and a cycle counter. The animation repeats `cycles`
// times (0: for ever) and then holds still, so the window loop can go idle.
class DemoLayer : public eng::Layer {
public:
    static constexpr float kCycleSeconds = 4.0f;

    explicit DemoLayer(int cycles);

    void onEnter() override;
    // Escape (the back key) ends the demo.
    void onKeyReleased(eng::KeyCode key) override;

    int getCyclesRun() const { return cycle_; }

private:
    void build();
    void startCycle();
    void animateBlock(eng::Sprite& block, eng::Vec2 home, int order);
    void animatePiece();
    void animateRing();

    int cycles_;
    int cycle_ = 0;
    bool built_ = false;
    eng::Vec2 boardCentre_;
    std::vector<eng::RefPtr<eng::Sprite>> blocks_;
    std::vector<eng::Vec2> homes_;
    eng::RefPtr<eng::Node> piece_;
    eng::RefPtr<eng::Sprite> ring_;
    eng::RefPtr<eng::Sprite> title_;
    eng::RefPtr<eng::LabelAtlas> counter_;
};

} // namespace demo
