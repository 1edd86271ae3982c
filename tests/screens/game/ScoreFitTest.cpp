// The largest score the records hold fits the HUD's plates, on every shape of screen.
#include "GameScreenDriver.h"
#include "screens/game/BrovikGameLayer.h"

#include "engine/ui/TextAtlas.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetLookup.h"

#include <climits>

#include <algorithm>

namespace {

struct Box {
    float left, right;
};

// Both corners go through the node's world transform, so the edges carry the scale and offset of
// its parents; min and max keep left at or below right even when the transform mirrors the node.
Box worldBox(const eng::Node& node) {
    const eng::Size size = node.getContentSize();
    const eng::Vec2 a = node.convertToWorldSpace({0.0f, 0.0f});
    const eng::Vec2 b = node.convertToWorldSpace({size.width, size.height});
    return {std::min(a.x, b.x), std::max(a.x, b.x)};
}

class ScoreFit : public GameScreenDriver {};

TEST_F(ScoreFit, LargestScoreAndBestStayInsideTheirPlatesAndClearOfTheCrown) {
    const std::pair<int, int> frames[] = {{1080, 1920}, {1100, 500}, {400, 900}, {2048, 1536}};
    for (auto [w, h] : frames) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        useFrame(w, h);
        BrovikGameLayer* screen = show(BrovikGameLayer::create());
        // INT_MAX is 2147483647, ten digits, so no int score needs more room on the label.
        screen->getHud().showScore(INT_MAX);
        screen->getHud().showBest(INT_MAX);
        // The plate is searched for below the label's parent; the cast gives null when that parent
        // is no Widget, and the assert then stops before the search.
        auto* root = dynamic_cast<eng::Widget*>(screen->getMaxScoreLabel()->getParent());
        ASSERT_NE(root, nullptr);
        auto* bestPlate = eng::seekWidgetByName(root, "bestPlate");
        ASSERT_NE(bestPlate, nullptr);
        const Box plate = worldBox(*bestPlate);
        const Box best = worldBox(*screen->getMaxScoreLabel());
        // The crown takes the plate's left quarter.
        EXPECT_GE(best.left, plate.left + (plate.right - plate.left) * 0.25f);
        EXPECT_LE(best.right, plate.right);
        auto* scoreRoot = dynamic_cast<eng::Widget*>(screen->getCurScoreLabel()->getParent());
        auto* scorePlate = eng::seekWidgetByName(scoreRoot, "scorePlate");
        ASSERT_NE(scorePlate, nullptr);
        const Box sp = worldBox(*scorePlate);
        // The whole width counts here, while on a best plate from 100 to 300 the label has to
        // start at 150 or later.
        const Box score = worldBox(*screen->getCurScoreLabel());
        EXPECT_GE(score.left, sp.left);
        EXPECT_LE(score.right, sp.right);
    }
}

} // namespace
