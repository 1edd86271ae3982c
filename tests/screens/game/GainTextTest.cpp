// The floating "+N" of a drop stays whole inside the visible area and clear of the score
// labels, on every shape of screen.
#include "GameScreenDriver.h"
#include "screens/game/BrovikGameLayer.h"

#include "engine/director/Director.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/TextAtlas.h"

#include <algorithm>

namespace {

// Edges in world coordinates, so boxes of nodes with different parents can be compared directly.
struct Box {
    float left, bottom, right, top;
};

// Converts two opposite corners of the content rectangle, then sorts them, so left <= right and
// bottom <= top hold even for a mirrored node. Two corners are enough only while the node is not
// turned at an odd angle.
Box worldBox(const eng::Node& node) {
    const eng::Size size = node.getContentSize();
    const eng::Vec2 a = node.convertToWorldSpace({0.0f, 0.0f});
    const eng::Vec2 b = node.convertToWorldSpace({size.width, size.height});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

class GainText : public GameScreenDriver {};

TEST_F(GainText, StaysInsideTheScreenAndBelowTheScoreAtTheTopOfItsFlight) {
    struct Frame {
        int width, height;
    };
    // Phone, tall phone, tablet, landscape.
    const Frame frames_[] = {{1080, 1920}, {1080, 2400}, {1536, 2048}, {2048, 1536}};
    for (const Frame f : frames_) {
        SCOPED_TRACE(std::to_string(f.width) + "x" + std::to_string(f.height));
        useFrame(f.width, f.height);
        BrovikGameLayer* screen = show(BrovikGameLayer::create());
        const eng::Size visible = eng::Director::getInstance().getVisibleSize();
        const eng::Vec2 origin = eng::Director::getInstance().getVisibleOrigin();
        // The limit starts at the visible top edge and drops to the lower edge of whichever score
        // label hangs lower, so staying under it also means staying on the screen.
        float scoreBottom = origin.y + visible.height;
        for (const eng::TextAtlas* label :
             {screen->getCurScoreLabel(), screen->getMaxScoreLabel()}) {
            ASSERT_NE(label, nullptr);
            scoreBottom = std::min(scoreBottom, worldBox(*label).bottom);
        }
        // The widest gains over the top corners of the board, and one over its middle.
        const std::pair<int, int> cells[] = {{0, 0}, {0, 7}, {3, 4}};
        for (auto [row, col] : cells) {
            SCOPED_TRACE("cell " + std::to_string(row) + "," + std::to_string(col));
            // Counted before the call, so the two added nodes can be told from the screen's own
            // children and their removal proved.
            const std::size_t before = screen->getChildrenCount();
            screen->animScore(screen->getPointByRowCol(row, col), 12100);
            std::vector<eng::Node*> gain;
            for (const auto& child : screen->getChildren()) {
                if (child->getLocalZOrder() == GameScreen::kGainZ) {
                    gain.push_back(child.get());
                }
            }
            ASSERT_EQ(gain.size(), 2u);
            ASSERT_EQ(screen->getChildrenCount(), before + 2);
            seconds(0.5); // the top of the flight
            for (const eng::Node* node : gain) {
                const Box box = worldBox(*node);
                EXPECT_GE(box.left, origin.x);
                EXPECT_LE(box.right, origin.x + visible.width);
                EXPECT_GE(box.bottom, origin.y);
                EXPECT_LE(box.top, scoreBottom) << "the score stays readable";
            }
            // 0.5 + 0.7 = 1.2 s after the start both nodes must have left the screen. Otherwise
            // the next cell would collect four nodes at kGainZ instead of two. The pointers in
            // gain are not used after this wait.
            seconds(0.7); // gone again
            ASSERT_EQ(screen->getChildrenCount(), before);
        }
    }
}

TEST_F(GainText, AGainThatFitsStaysWhereTheDropIs) {
    BrovikGameLayer* screen = show(BrovikGameLayer::create());
    const eng::Vec2 point = screen->getPointByRowCol(5, 3);
    screen->animScore(point, 40);
    for (const auto& child : screen->getChildren()) {
        if (child->getLocalZOrder() != GameScreen::kGainZ) {
            continue;
        }
        const bool number = dynamic_cast<eng::LabelAtlas*>(child.get()) != nullptr;
        // No frame has run since animScore, so these are the starting positions. With the drop at
        // x = 200, the number stands at 203 and its partner at 197, both at the drop's height.
        EXPECT_EQ(child->getPosition(), point + eng::Vec2(number ? 3.0f : -3.0f, 0.0f));
    }
}

} // namespace
