// A game frame drawn in full costs a handful of draw calls: the small pictures (board tiles,
// digit strips) share one texture with each other, the blocks come from the sprite sheet,
// draws are regrouped by texture wherever they do not overlap, and the screen-sized fill
// under the opaque sky is left out.

#include "screens/game/BrovikGameLayer.h"
#include "screens/game/GameScreenDriver.h"
#include "support/HeadlessRenderer.h"

#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <set>

namespace {

class GameFrameBatchingTest : public GameScreenDriver {
protected:
    void SetUp() override {
        GameScreenDriver::SetUp();
        useFrame(360, 640);
        auto renderer = test_support::makeHeadlessRenderer(360, 640);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        eng::Director::getInstance().setRenderer(std::move(renderer));
        eng::Director::getInstance().setRetainedDrawing(false);
    }
};

TEST_F(GameFrameBatchingTest, APartlyFullBoardWithAHeldPieceIsAHandfulOfDrawCalls) {
    saveClassicGame({"........", "...#....", "..##....", "..###.#.", ".####.##", "#######.",
                     "##.####.", "#######."},
                    4480, {{{6, 0}, {8, 0}, {0, 0}}});
    BrovikGameLayer* screen = show(BrovikGameLayer::create());
    seconds(0.5);
    pickUp(*screen, 1);
    frames(8);
    input().injectTouchMoved(kFinger, screen->getPointByRowCol(2, 5));
    frames(1);

    eng::Director& director = eng::Director::getInstance();
    director.drawFrame(false);
    const eng::FrameStats stats = director.getFrameStats();
    std::set<const eng::Texture*> textures;
    std::set<const eng::Texture*> small;
    for (const eng::DrawCommand& draw : director.getLastDrawList().commands()) {
        if (!draw.hidden) {
            textures.insert(draw.texture);
        }
    }
    for (const char* name : {"gridbg.png", "gridbg2.png", "digits_score_40x52.png",
                             "digits_best_26x32.png", "blackmask.png"}) {
        const auto picture = eng::TextureCache::getInstance().addImage(name);
        ASSERT_NE(picture, nullptr) << name;
        small.insert(picture->page().get());
    }

    EXPECT_GT(stats.draws, 100) << "a real frame: tiles, blocks, pieces, header";
    EXPECT_GE(stats.hidden, 1) << "the fill under the sky";
    EXPECT_EQ(small.size(), 1u) << "the small pictures share one page";
    EXPECT_EQ(small.count(nullptr), 0u);
    // The sky, the board frame, the tray, the sprite sheet and the page of small pictures.
    EXPECT_LE(textures.size(), 5u);
    // Each texture in one batch, but for the few places where pictures of different textures
    // overlap in turn (a label on its plate).
    EXPECT_LE(stats.drawCalls, static_cast<int>(textures.size()) + 3);
}

} // namespace
