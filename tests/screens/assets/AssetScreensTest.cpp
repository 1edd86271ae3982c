// Screenshots of the real screens drawn headless with the committed assets, for looking at
// them: the menu, a board holding all nine colours with a bomb and a clear burst, the
// overlays and the dialog, on a 16:9 and a 2:1 screen, and a sheet of animation frames.
// They are written to $BROVIK_ASSET_SCREENS_DIR, else to asset-screens/ in the working
// directory. The checks are on what a player must be able to tell apart.

#include "screens/MenuFlowFixture.h"
#include "screens/Navigation.h"
#include "screens/dialog/CommonSure.h"
#include "screens/sprites/BrovikGameElement.h"
#include "support/HeadlessRenderer.h"

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/TextAtlas.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace assets_test {
namespace {

// A board in play: the lower rows filled, every colour at least twice.
const char* const kBoard[8] = {"........", "........", "......3.", "..1...3.",
                               "0011.536", "22.44556", "7788.8.6", "70.12345"};

class AssetScreensTest : public MenuFlowFixture {
protected:
    // A screen of the game's 16:9 (1280 high) or 2:1 (1440 high) shape, one pixel per unit.
    void screenOf(int height) {
        useFrame(720, height);
        auto renderer = test_support::makeHeadlessRenderer(720, height);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        director().setRenderer(std::move(renderer));
    }

    eng::Image snapshot() {
        director().drawFrame(false);
        auto image = director().getRenderer()->readPixels();
        EXPECT_TRUE(image.has_value());
        return image ? *image : eng::Image{};
    }

    static std::filesystem::path outputDir() {
        const char* dir = std::getenv("BROVIK_ASSET_SCREENS_DIR");
        return dir != nullptr && *dir != '\0' ? std::filesystem::path(dir)
                                              : std::filesystem::current_path() / "asset-screens";
    }

    void save(const eng::Image& image, const std::string& name) {
        const std::filesystem::path dir = outputDir();
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(image.savePng((dir / name).string())) << (dir / name);
    }

    // Pixel of the image at a point in design units (y up).
    static eng::Color4B at(const eng::Image& image, eng::Vec2 p) {
        return image.pixelAt(static_cast<int>(std::lround(p.x)),
                             image.height - 1 - static_cast<int>(std::lround(p.y)));
    }

    static int distance(eng::Color4B a, eng::Color4B b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }

    // A classic game with kBoard on it, a bomb in warning and a clear burst under way.
    BrovikGameLayer* gameInPlay() {
        BrovikGameLayer* screen = show(BrovikGameLayer::create());
        seconds(0.5); // the pieces fly in
        for (int r = 0; r < 8; ++r) {
            for (int c = 0; c < 8; ++c) {
                const char v = kBoard[r][c];
                if (v != '.') {
                    BrovikGameElement* cell = screen->getElement(r, c);
                    cell->setMyColor(v - '0');
                    cell->isFilled = true;
                }
            }
        }
        // A piece hovering over row 1.
        for (int c = 1; c <= 3; ++c) {
            screen->getElement(1, c)->setMyColor(5);
            screen->getElement(1, c)->setChildOpacity(160.0f);
        }
        BrovikGameElement* bomb = screen->getElement(2, 1);
        bomb->changeToBomb();
        bomb->setBombCount(3);
        auto burst = eng::Armature::create("brovikxiaochu");
        burst->setPosition(screen->getPointByRowCol(0, 5));
        burst->getAnimation()->play("Animation1");
        screen->addChild(burst, GameScreen::kEffectZ);
        frames(5);
        if (auto* score = eng::seekWidgetByName<eng::TextAtlas>(screen, "curScore")) {
            score->setString("12480");
        }
        if (auto* best = eng::seekWidgetByName<eng::TextAtlas>(screen, "maxScore_dongri")) {
            best->setString("56400");
        }
        return screen;
    }
};

TEST_F(AssetScreensTest, MenuOnBothScreenShapes) {
    for (const int height : {1280, 1440}) {
        SCOPED_TRACE(height);
        screenOf(height);
        BrovikMainMenuLayer* menu = launchMenu();
        ASSERT_NE(menu, nullptr);
        const eng::Image image = snapshot();
        save(image, height == 1280 ? "menu.png" : "menu_tall.png");
        // The two play buttons show their colours where the layout puts them.
        const eng::Color4B classic =
            at(image, centreOf(*button(menu, "btnplay")) + eng::Vec2(-160, 0));
        const eng::Color4B bomb =
            at(image, centreOf(*button(menu, "btnplay_bomb")) + eng::Vec2(-160, 0));
        EXPECT_GT(classic.g, classic.r + 40);
        EXPECT_GT(bomb.r, bomb.b + 80);
    }
}

TEST_F(AssetScreensTest, BoardShowsNineColoursThatStayApart) {
    for (const int height : {1280, 1440}) {
        SCOPED_TRACE(height);
        screenOf(height);
        BrovikGameLayer* screen = gameInPlay();
        const eng::Image image = snapshot();
        save(image, height == 1280 ? "game.png" : "game_tall.png");
        // The face of each colour, beside its mark, on the board and as its picture.
        eng::Color4B seen[9]{};
        for (int r = 0; r < 8; ++r) {
            for (int c = 0; c < 8; ++c) {
                if (kBoard[r][c] != '.') {
                    const int colour = kBoard[r][c] - '0';
                    seen[colour] = at(image, screen->getPointByRowCol(r, c) + eng::Vec2(-24, 0));
                }
            }
        }
        for (int i = 0; i < 9; ++i) {
            const auto frame = eng::SpriteFrameCache::getInstance().getSpriteFrameByName(
                "s" + std::to_string(i) + ".png");
            ASSERT_NE(frame, nullptr);
            const eng::Color4B own =
                frame->texture->pixelAt(static_cast<int>(frame->rect.origin.x) + 17,
                                        static_cast<int>(frame->rect.origin.y) + 41);
            EXPECT_LE(distance(seen[i], own), 12) << "colour " << i;
            for (int j = 0; j < i; ++j) {
                EXPECT_GE(distance(seen[i], seen[j]), 60) << "colours " << j << " and " << i;
            }
        }
    }
}

TEST_F(AssetScreensTest, OverlaysAndDialogs) {
    screenOf(1280);
    BrovikGameLayer* screen = gameInPlay();
    navigation::openPauseOverlay(*screen);
    seconds(0.5);
    save(snapshot(), "pause.png");

    screenOf(1280);
    BrovikGameManage::TotalScore = 8640;
    BrovikGameManage::playerData.setMaxScore(15360);
    screen = gameInPlay();
    navigation::openGameOverOverlay(*screen);
    seconds(1.6); // the count ends, the pulse settles
    save(snapshot(), "over.png");

    // Over 10000 points the count ends by asking for a rating.
    screenOf(1280);
    BrovikGameManage::TotalScore = 12480;
    screen = gameInPlay();
    navigation::openGameOverOverlay(*screen);
    seconds(2.0);
    save(snapshot(), "rate.png");

    screenOf(1440);
    launchMenu();
    pressKey(eng::KeyCode::Escape);
    seconds(0.5);
    save(snapshot(), "quit_tall.png");
}

// Frames of every movement, side by side on board tiles as the game shows them.
TEST_F(AssetScreensTest, AnimationFrames) {
    screenOf(1280);
    auto scene = eng::Scene::create();
    scene->addChild(eng::LayerColor::create({39, 39, 41, 255}));
    const auto addAt = [&](const char* movement, const char* armature, eng::Vec2 p, float scale,
                           int frame) {
        auto tile = eng::Sprite::create("gridbg.png");
        tile->setPosition(p);
        scene->addChild(tile);
        auto node = eng::Armature::create(armature);
        node->setPosition(p);
        node->setScale(scale);
        node->getAnimation()->play(movement);
        for (int i = 0; i < frame; ++i) {
            node->update(1.0f / 60.0f);
        }
        scene->addChild(node, 1);
    };
    // Rows of eight 90 apart: the burst every 3 frames, the idle bomb every 12, the warning
    // every 4; then the explosion every 3 frames, four to a row 180 apart.
    for (int i = 0; i < 8; ++i) {
        const float x = 45.0f + 90.0f * static_cast<float>(i);
        addAt("Animation1", "brovikxiaochu", {x, 1200}, 1.0f, 3 * i);
        addAt("Animation1", "bombtexiao", {x, 1090}, 1.24f, 12 * i);
        addAt("Animation2", "bombtexiao", {x, 980}, 1.24f, 4 * i);
    }
    for (int i = 0; i < 16; ++i) {
        addAt("Animation3", "bombtexiao",
              {90.0f + 180.0f * static_cast<float>(i % 4),
               800.0f - 180.0f * static_cast<float>(i / 4)},
              1.24f, 3 * i);
    }
    director().runWithScene(scene);
    const eng::Image image = snapshot();
    save(image, "animations.png");
    // The burst starts with the block flashing white.
    EXPECT_GT(at(image, {45, 1200}).r, 200);
}

} // namespace
} // namespace assets_test
