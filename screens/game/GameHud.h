#pragma once

#include "screens/game/ScreenPart.h"

#include "engine/math/Vec2.h"
#include "engine/ui/TouchEventType.h"

#include <functional>

namespace eng {
class TextAtlas;
class Widget;
} // namespace eng

// What a game screen shows around the board: the layout with its two buttons (pause, home)
// and the top corners kept on the visible area's edges, the score label counting up to the
// score, the best score, and the floating "+N" of each drop's gain. The layout and the gain
// text are children of the screen (the host).
class GameHud : public ScreenPart {
public:
    static constexpr int kLayoutZ = 40;
    static constexpr int kGainZ = 350;

    using ButtonHandler = std::function<void(eng::Widget*, eng::TouchEventType)>;

    explicit GameHud(eng::Node& host) : ScreenPart(host) {}

    // Loads the layout "game.ExportJson" for a layout area visibleWidth wide and the layout
    // shift offsetY, wiring "btnprev" and "btnreplay" to the handlers. Without the layout
    // file the screen plays on without labels and buttons.
    void build(float visibleWidth, float offsetY, ButtonHandler onPause, ButtonHandler onHome);
    // The top corners keep to the visible area's edges.
    void placeTopCorners();

    // The score label shows a value at once (a new or resumed game).
    void showScore(int value);
    // The best score label.
    void showBest(int value);
    // One frame of the count-up towards the score; whether it is still counting after it.
    bool countUp(int score);
    int shownScore() const { return showScore_; }

    // The floating "+amount" rising from a point and fading away.
    void animScore(eng::Vec2 point, int amount);

    eng::TextAtlas* getCurScoreLabel() const { return curScoreLabel; }
    eng::TextAtlas* getMaxScoreLabel() const { return maxScoreLabel; }

private:
    // Where the floating gain text may go: its point kept so that the plus sign (leftWidth
    // units left of it) and the number (rightWidth units right of it) stay inside the
    // visible area, and below the score labels at the top of their flight.
    eng::Vec2 gainPointInside(eng::Vec2 point, float leftWidth, float rightWidth) const;

    int showScore_ = 0;
    eng::TextAtlas* curScoreLabel = nullptr;
    eng::TextAtlas* maxScoreLabel = nullptr;
    // The layout's "topleft" and "topright" groups, on the visible area's edges.
    eng::Widget* topLeft = nullptr;
    eng::Widget* topRight = nullptr;
    // The middle of the layout area, which the board is centred on.
    float centreX_ = 360.0f;
};
