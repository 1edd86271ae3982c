#include "screens/game/GameHud.h"

#include "rules/game/GameTiming.h"
#include "screens/common/DesignResolution.h"
#include "screens/common/FitLabel.h"
#include "util/BrovikStringConverter.h"

#include "engine/actions/Actions.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetLookup.h"

#include <algorithm>

namespace {

constexpr float kGainRise = 205.0f;
constexpr float kGainGap = 3.0f;
constexpr float kGainPlusScale = 1.1f;
// Room kept between the floating gain and the score labels or the screen's edges.
constexpr float kGainMargin = 4.0f;
// Half the height of the gain's digits (34 units), the plus sign being no taller.
constexpr float kGainHalfHeight = 34.0f / 2.0f;
constexpr int kScoreCountStep = 3;
constexpr float kDesignWidth = 720.0f;

std::string numberText(int value) {
    return BrovikStringConverter::toString(static_cast<std::int32_t>(value), 0, ' ', 0);
}

// Widths the labels' digits may take: the score's within its plate, the best's between the
// crown and the right end of its plate.
constexpr float kScoreRoom = 280.0f;
constexpr float kBestRoom = 166.0f;

void showNumber(eng::TextAtlas* label, int value, float room) {
    if (label != nullptr) {
        label->setString(numberText(value));
        fitLabelWidth(*label, 1.0f, room);
    }
}

} // namespace

void GameHud::build(float visibleWidth, float offsetY, ButtonHandler onPause,
                    ButtonHandler onHome) {
    auto layout = eng::LayoutReader::createFromFile("game.ExportJson");
    if (!layout) {
        return;
    }
    eng::Widget* root = layout.get();
    host_.addChild(std::move(layout), kLayoutZ);
    centreX_ = visibleWidth * 0.5f;
    for (const char* name : {"topleft", "topmiddle", "topright"}) {
        if (eng::Widget* w = eng::seekWidgetByName(root, name)) {
            w->setPositionX(visibleWidth * 0.5f);
            w->setPositionY(w->getPositionY() + offsetY);
        }
    }
    topLeft = eng::seekWidgetByName(root, "topleft");
    topRight = eng::seekWidgetByName(root, "topright");
    placeTopCorners();
    if (auto* prev = eng::seekWidgetByName<eng::Button>(root, "btnprev")) {
        prev->addTouchEventListener(std::move(onPause));
    }
    if (auto* replay = eng::seekWidgetByName<eng::Button>(root, "btnreplay")) {
        replay->addTouchEventListener(std::move(onHome));
    }
    curScoreLabel = eng::seekWidgetByName<eng::TextAtlas>(root, "curScore");
    maxScoreLabel = eng::seekWidgetByName<eng::TextAtlas>(root, "maxScore_dongri");
}

void GameHud::placeTopCorners() {
    // On the visible area's edges (x = 0 and x = W until the window is resized), but never
    // further out than the design area's, so that on a wide window they stay with the board
    // as on a phone.
    const eng::Rect visible = visibleArea();
    const float half = kDesignWidth * 0.5f;
    if (topLeft != nullptr) {
        topLeft->setPositionX(std::max(visible.minX(), centreX_ - half));
    }
    if (topRight != nullptr) {
        topRight->setPositionX(std::min(visible.maxX(), centreX_ + half));
    }
}

void GameHud::showScore(int value) {
    showScore_ = value;
    showNumber(curScoreLabel, value, kScoreRoom);
}

void GameHud::showBest(int value) {
    showNumber(maxScoreLabel, value, kBestRoom);
}

bool GameHud::countUp(int score) {
    if (showScore_ < score) {
        showScore_ = std::min(showScore_ + kScoreCountStep, score);
        showNumber(curScoreLabel, showScore_, kScoreRoom);
    }
    return showScore_ < score;
}

eng::Vec2 GameHud::gainPointInside(eng::Vec2 point, float leftWidth, float rightWidth) const {
    // The number starts kGainGap right of the point; the plus ends kGainGap left of it.
    const eng::Rect visible = visibleArea();
    const eng::Vec2 origin = visible.origin;
    float top = visible.maxY();
    for (const eng::TextAtlas* label : {curScoreLabel, maxScoreLabel}) {
        if (label == nullptr) {
            continue;
        }
        const eng::Size size = label->getContentSize();
        const float bottom = std::min(label->convertToWorldSpace({0.0f, 0.0f}).y,
                                      label->convertToWorldSpace({size.width, size.height}).y);
        top = std::min(top, bottom);
    }
    const float halfHeight = kGainHalfHeight;
    const float highest = top - kGainMargin - kGainRise - halfHeight;
    const float lowest = origin.y + kGainMargin + halfHeight;
    const float leftmost = origin.x + kGainMargin + kGainGap + leftWidth;
    const float rightmost = visible.maxX() - kGainMargin - kGainGap - rightWidth;
    return {std::clamp(point.x, leftmost, std::max(leftmost, rightmost)),
            std::clamp(point.y, lowest, std::max(lowest, highest))};
}

void GameHud::animScore(eng::Vec2 point, int amount) {
    auto number =
        eng::LabelAtlas::create(numberText(amount), "jiahao_shuzi_28034.png", 28, 34, '0');
    auto plus = eng::Sprite::createWithSpriteFrameName("jiahao.png");
    // The text is kept whole inside the screen and clear of the score at the top of its
    // flight: the point moves only as far as that needs.
    const float numberWidth = number->getContentSize().width;
    const float plusWidth = plus->getContentSize().width * kGainPlusScale;
    const eng::Vec2 p = gainPointInside(point, plusWidth, numberWidth);
    number->setAnchorPoint({0.0f, 0.5f});
    number->setPosition(p + eng::Vec2(kGainGap, 0.0f));
    plus->setAnchorPoint({1.0f, 0.5f});
    plus->setPosition(p + eng::Vec2(-kGainGap, 0.0f));
    plus->setScale(kGainPlusScale);

    auto floatAway = [] {
        return eng::Sequence::create({
            eng::EaseExponentialOut::create(
                eng::MoveBy::create(rules::timing::kGainRiseTime, {0.0f, kGainRise})),
            eng::Spawn::create({eng::EaseSineIn::create(eng::MoveBy::create(
                                    rules::timing::kGainFallTime, {0.0f, -kGainRise})),
                                eng::FadeOut::create(rules::timing::kGainFallTime)}),
            eng::RemoveSelf::create(),
        });
    };
    number->runAction(floatAway());
    plus->runAction(floatAway());
    host_.addChild(std::move(number), kGainZ);
    host_.addChild(std::move(plus), kGainZ);
}
