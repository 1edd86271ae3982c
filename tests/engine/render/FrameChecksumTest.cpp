/*
 * Checks the checksum that tells whether two frames are alike, first on plain bytes and then on
 * frames drawn by a renderer. The byte tests feed a FrameChecksum directly and compare values. The
 * renderer tests draw a small scene through the director, ask its renderer for the checksum, and
 * expect it to move with each listed change and come back when that change is undone.
 */
#include "engine/render/FrameChecksum.h"

#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/render/Renderer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/SceneTestSupport.h"
#include "engine/scene/Sprite.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {
namespace {

std::uint64_t checksumOf(const std::string& bytes) {
    FrameChecksum checksum;
    checksum.addBytes(bytes.data(), bytes.size());
    return checksum.value();
}

TEST(FrameChecksumTest, SameBytesSameValueAndAnyChangeShows) {
    EXPECT_EQ(checksumOf("vertex stream"), checksumOf("vertex stream"));
    for (const std::string other : {"vertex strean", "Vertex stream", "vertex stream ",
                                    "vertex strea", "stream vertex", ""}) {
        EXPECT_NE(checksumOf(other), checksumOf("vertex stream")) << other;
    }
}

// The value depends on how the bytes are divided between calls, not just on their sequence.
// Whoever compares two checksums must therefore feed both in the same pieces. A reset must also
// wipe out what went before, so a used object can serve the next frame.
TEST(FrameChecksumTest, HowTheBytesAreSplitMatters) {
    FrameChecksum split;
    split.addBytes("ab", 2);
    split.addBytes("cd", 2);
    FrameChecksum whole;
    whole.addBytes("abcd", 4);
    EXPECT_NE(split.value(), whole.value());

    FrameChecksum fresh;
    FrameChecksum used;
    used.add(42);
    used.reset();
    EXPECT_EQ(used.value(), fresh.value());
}

// The renderer's checksum of whole frames, as the window loop uses it.
class RendererChecksumTest : public test::EngineTest {
protected:
    void SetUp() override {
        // The base fixture goes first, because the scene and the director used below come from it.
        test::EngineTest::SetUp();
        RendererOptions options;
        options.headless = true;
        options.software = true;
        options.widthPx = 72;
        options.heightPx = 128;
        auto renderer = Renderer::create(options);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        director().setRenderer(std::move(renderer));
        director().getView()->setFrameSize(Size(72, 128));
        scene->addChild(LayerColor::create({40, 40, 40, 255}));
        // The two textures have the same size, so exchanging them changes the picture but not the
        // sprite's dimensions.
        texture = test::makeTexture(8, 8, {0, 0, 255, 255});
        other = test::makeTexture(8, 8, {0, 255, 0, 255});
        sprite = Sprite::createWithTexture(texture);
        sprite->setPosition(100, 200);
        scene->addChild(sprite);
    }

    // The checksum belongs to the frame most recently drawn, hence the draw before the query.
    std::uint64_t frame() {
        director().drawFrame(false);
        return director().getRenderer()->frameChecksum();
    }

    std::shared_ptr<Texture> texture;
    std::shared_ptr<Texture> other;
    RefPtr<Sprite> sprite;
};

TEST_F(RendererChecksumTest, AlikeFramesMatchAndEveryVisibleChangeShows) {
    const std::uint64_t still = frame();
    EXPECT_EQ(frame(), still) << "nothing changed";

    struct Change {
        const char* name;
        std::function<void()> apply;
        std::function<void()> undo;
    };
    // Several steps are deliberately tiny, such as opacity 255 to 254 or one unit of blue in the
    // clear colour, since a checksum that missed them would let a changed frame pass for an old
    // one. The resize doubles 72 by 128 to 144 by 256, keeping the proportions, so scale alone
    // must show.
    const Change changes[] = {
        {"moved a design unit", [&] { sprite->setPosition(101, 200); },
         [&] { sprite->setPosition(100, 200); }},
        {"opacity", [&] { sprite->setOpacity(254); }, [&] { sprite->setOpacity(255); }},
        {"tint",
         [&] {
             sprite->setColor({255, 250, 255});
         },
         [&] {
             sprite->setColor({255, 255, 255});
         }},
        {"another picture", [&] { sprite->initWithTexture(other); },
         [&] { sprite->initWithTexture(texture); }},
        {"hidden", [&] { sprite->setVisible(false); }, [&] { sprite->setVisible(true); }},
        {"clear colour",
         [&] {
             director().setClearColor({0, 0, 1, 255});
         },
         [&] {
             director().setClearColor({0, 0, 0, 255});
         }},
        {"window resized", [&] { director().getView()->setFrameSize(Size(144, 256)); },
         [&] { director().getView()->setFrameSize(Size(72, 128)); }},
    };
    for (const Change& change : changes) {
        change.apply();
        EXPECT_NE(frame(), still) << change.name;
        // Undoing at once keeps each change measured on its own against the same still frame. It
        // also shows that the value follows from the current scene and not from the frames drawn
        // before.
        change.undo();
        EXPECT_EQ(frame(), still) << change.name << " undone";
    }
}

} // namespace
} // namespace eng
