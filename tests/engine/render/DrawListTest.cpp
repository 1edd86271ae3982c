/*
 * Exercises the list of draws that a frame is recorded into, together with the steps that read it
 * afterwards: matching draws against an earlier frame, hiding covered ones and grouping the rest
 * into batches. Each test records quads in paint order, so a higher index lies on top, and then
 * checks the commands or the result of one of those steps. A state set on the list applies to the
 * draws added after it, until it is set again or the list is begun anew. The fixture starts from a
 * 100 by 100 pixel target, whose pixels run from 0 to 99.
 */
#include "engine/render/DrawList.h"

#include "engine/render/BatchPlan.h"
#include "engine/render/DrawMatch.h"
#include "engine/render/Image.h"
#include "engine/render/Occlusion.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <numeric>
#include <vector>

namespace eng {
namespace {

// Two triangles sharing the diagonal from corner 0 to corner 2, which matches the corner order
// that rectangle() produces.
constexpr int kQuad[] = {0, 1, 2, 0, 2, 3};
constexpr Color4B kWhite{255, 255, 255, 255};

// Corners in pixels (the list maps design units with the identity here).
std::array<Vertex, 4> rectangle(float x0, float y0, float x1, float y1, Color4B colour = kWhite) {
    return {{{{x0, y0}, colour, {0, 1}},
             {{x1, y0}, colour, {1, 1}},
             {{x1, y1}, colour, {1, 0}},
             {{x0, y1}, colour, {0, 0}}}};
}

class DrawListTest : public ::testing::Test {
protected:
    void SetUp() override { list.begin({}, Size(100, 100), {0, 0, 0, 255}); }

    void add(Texture* texture, const std::array<Vertex, 4>& corners, bool opaque = false) {
        list.add(texture, corners, kQuad, opaque);
    }
    const DrawCommand& command(std::size_t i) const { return list.commands().at(i); }
    // Indices of all recorded commands in paint order, hidden ones included. It reflects the list
    // at the time of the call, so it must be taken again after the list changes size.
    std::vector<std::uint32_t> all() const {
        std::vector<std::uint32_t> order(list.commands().size());
        std::iota(order.begin(), order.end(), 0u);
        return order;
    }

    DrawList list;
    // Both textures hold the same white 4 by 4 picture, so when draws with a and b are told apart,
    // the texture itself made the difference and not its pixels. The tests hand raw pointers to
    // the list, and the fixture keeps the textures alive meanwhile.
    std::shared_ptr<Texture> a = Texture::fromImage(Image::filled(4, 4, kWhite), "a");
    std::shared_ptr<Texture> b = Texture::fromImage(Image::filled(4, 4, kWhite), "b");
};

TEST_F(DrawListTest, TouchedPixelsAreThoseWhoseCentresTheDrawMayCover) {
    add(nullptr, rectangle(10, 10, 20, 20));
    add(nullptr, rectangle(20, 10, 30, 20));       // shares an edge with the first
    add(nullptr, rectangle(10.5f, 30, 20.5f, 40)); // edges through pixel centres
    add(nullptr, rectangle(-50, -50, -10, -10));   // off the target
    add(nullptr, rectangle(90, 90, 150, 150));     // partly off it
    EXPECT_EQ(command(0).touched, (PixelBox{10, 10, 19, 19}));
    EXPECT_FALSE(command(0).touched.intersects(command(1).touched)) << "side by side";
    EXPECT_EQ(command(2).touched, (PixelBox{10, 30, 20, 39})) << "either side of an edge";
    EXPECT_TRUE(command(3).hidden);
    EXPECT_EQ(command(4).touched, (PixelBox{90, 90, 99, 99}));
}

// The box in covers is what a draw surely paints over, so it stays empty whenever something
// beneath could show through. The caller's opaque flag is not enough: an alpha of 254 already
// rules the quad out, while a tint with alpha 255 does not.
TEST_F(DrawListTest, OnlyOpaqueUprightQuadsAtFullOpacityCover) {
    add(a.get(), rectangle(10, 10, 20, 20), true);
    add(a.get(), rectangle(10, 10, 20, 20), false);                      // may be see-through
    add(a.get(), rectangle(10, 10, 20, 20, {255, 255, 255, 254}), true); // faded
    add(a.get(), rectangle(10, 10, 20, 20, {255, 0, 0, 255}), true);     // tinted: still opaque
    std::array<Vertex, 4> turned = rectangle(10, 10, 20, 20);
    // Moving one corner from (20, 20) to (22, 21) leaves the quad no longer an upright rectangle,
    // so its bounding box would claim pixels it does not paint.
    turned[2].position = {22, 21};
    add(a.get(), turned, true);
    EXPECT_EQ(command(0).covers, (PixelBox{10, 10, 19, 19}));
    EXPECT_TRUE(command(1).covers.empty());
    EXPECT_TRUE(command(2).covers.empty());
    EXPECT_FALSE(command(3).covers.empty());
    EXPECT_TRUE(command(4).covers.empty());
}

TEST_F(DrawListTest, EqualDrawsHashAlikeAndAnyDifferenceShows) {
    add(a.get(), rectangle(10, 10, 20, 20));
    add(a.get(), rectangle(10, 10, 20, 20));
    add(b.get(), rectangle(10, 10, 20, 20));
    add(a.get(), rectangle(10, 10, 20, 21));
    add(a.get(), rectangle(10, 10, 20, 20, {255, 255, 255, 200}));
    EXPECT_EQ(command(0).hash, command(1).hash);
    for (std::size_t i = 2; i < 5; ++i) {
        EXPECT_NE(command(i).hash, command(0).hash) << i;
    }
    // Dropping the last command must alter the checksum, so it depends on how many draws there are
    // as well as on what they hold.
    const std::uint64_t frame = list.checksum();
    list.commands().pop_back();
    EXPECT_NE(list.checksum(), frame);
}

// Draws 2 to 5 each differ from draw 0 in one respect: a corner by the smallest float step, the
// texture, the blend mode, and the clip.
TEST_F(DrawListTest, OnlyTheDrawItselfSaysWhetherTwoDrawsAreTheSameNotTheirHash) {
    add(a.get(), rectangle(10, 10, 20, 20));
    add(a.get(), rectangle(10, 10, 20, 20));
    add(a.get(), rectangle(10, 10, 20, std::nextafter(20.0f, 21.0f))); // the last bit differs
    add(b.get(), rectangle(10, 10, 20, 20));
    list.setState({BlendMode::Additive, false, {}});
    add(a.get(), rectangle(10, 10, 20, 20));
    list.setState({BlendMode::Alpha, true, {0, 0, 14, 99}});
    add(a.get(), rectangle(10, 10, 20, 20));
    EXPECT_TRUE(sameDraw(list, command(0), list, command(1)));
    // Every other draw collides with the first on purpose: the hash may say "maybe", only
    // the comparison says "the same".
    for (std::size_t i = 2; i < list.commands().size(); ++i) {
        list.commands()[i].hash = command(0).hash;
        EXPECT_FALSE(sameDraw(list, command(0), list, command(i))) << i;
    }
    DrawIndex index;
    const std::vector<std::uint32_t> draws = all();
    // Built after the hashes were overwritten, so all six commands carry the same one. A lookup
    // trusting the hash alone would return 0 to 5 instead of 0 and 1.
    index.build(list, draws);
    std::vector<std::uint32_t> found;
    index.find(list, command(0), found);
    EXPECT_EQ(found, (std::vector<std::uint32_t>{0, 1}));
}

// Entry i of the result is the index of the earlier draw that new draw i matches, or -1. New draw
// 0 takes old draw 1. New draw 1 equals old draw 0, but that lies before the match already made,
// and accepting it would swap the painting order of two overlapping quads. New draw 2 is one pixel
// wider than its counterpart.
TEST_F(DrawListTest, ADrawOutOfOrderOrChangedIsNotMatchedToTheFrameBefore) {
    add(a.get(), rectangle(0, 0, 10, 10));   // 0
    add(b.get(), rectangle(5, 5, 15, 15));   // 1
    add(a.get(), rectangle(20, 20, 30, 30)); // 2
    // A copy is needed because the same list is begun again for the second frame.
    DrawList before = list;
    DrawIndex index;
    const std::vector<std::uint32_t> draws = all();
    index.build(before, draws);
    list.begin({}, Size(100, 100), {0, 0, 0, 255});
    add(b.get(), rectangle(5, 5, 15, 15)); // was second: now before the first
    add(a.get(), rectangle(0, 0, 10, 10));
    add(a.get(), rectangle(20, 20, 31, 30)); // grew
    EXPECT_EQ(matchInOrder(list, all(), index), (std::vector<int>{1, -1, -1}));
}

TEST_F(DrawListTest, AClippedOrAdditiveDrawTouchesOnlyItsClipAndNeverCovers) {
    // The clip box is inclusive like the others: a quad touching 10 to 19 across, cut by a clip of
    // 0 to 14, leaves 10 to 14.
    list.setState({BlendMode::Alpha, true, {0, 0, 14, 99}});
    add(a.get(), rectangle(10, 10, 20, 20), true);
    list.setState({BlendMode::Additive, false, {}});
    add(a.get(), rectangle(10, 10, 20, 20), true);
    list.setState({BlendMode::Alpha, true, {50, 50, 60, 60}});
    add(a.get(), rectangle(10, 10, 20, 20), true); // clipped away entirely
    list.setState({});
    add(b.get(), rectangle(12, 12, 18, 18)); // under the two above
    EXPECT_EQ(command(0).touched, (PixelBox{10, 10, 14, 19}));
    EXPECT_TRUE(command(0).covers.empty());
    EXPECT_EQ(command(1).touched, (PixelBox{10, 10, 19, 19}));
    EXPECT_TRUE(command(1).covers.empty());
    EXPECT_TRUE(command(2).hidden);
    EXPECT_EQ(command(3).state, DrawState{});

    // Neither hides the draw beneath it.
    list.begin({}, Size(100, 100), {});
    add(b.get(), rectangle(12, 12, 18, 18));
    // This clip spans the whole target and cuts nothing away, yet being clipped at all keeps the
    // opaque quad from covering.
    list.setState({BlendMode::Alpha, true, {0, 0, 99, 99}});
    add(a.get(), rectangle(10, 10, 20, 20), true);
    list.setState({BlendMode::Additive, false, {}});
    add(a.get(), rectangle(10, 10, 20, 20), true);
    EXPECT_EQ(hideOccluded(list), 0);
}

// The four quads lie apart, so overlap cannot be what separates them; only the state can. Draw 3
// returns to the default state and may therefore skip past the two batches between and join draw
// 0.
TEST_F(DrawListTest, DrawsOfOneTextureInDifferentStatesAreNeverOneBatch) {
    add(a.get(), rectangle(0, 0, 10, 10));
    list.setState({BlendMode::Additive, false, {}});
    add(a.get(), rectangle(20, 0, 30, 10));
    list.setState({BlendMode::Alpha, true, {40, 0, 49, 9}});
    add(a.get(), rectangle(40, 0, 50, 10));
    list.setState({});
    add(a.get(), rectangle(60, 0, 70, 10)); // joins the first
    const std::vector<Batch> batches = planBatches(list, all());
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(batches[0].commands, (std::vector<std::uint32_t>{0, 3}));
    EXPECT_EQ(batches[1].state.blend, BlendMode::Additive);
    EXPECT_TRUE(batches[2].state.clipped);
}

TEST_F(DrawListTest, MalformedTrianglesAreDropped) {
    const auto quad = rectangle(0, 0, 10, 10);
    // Index 4 is one past the last of the four vertices.
    const int outOfRange[] = {0, 1, 4};
    list.add(nullptr, quad, outOfRange, false);
    list.add(nullptr, quad, {}, false); // four vertices are not whole triangles
    EXPECT_TRUE(list.commands().empty());
}

// Draw 2 hides 0 and 1, and draw 4 hides 3, which makes the returned count of 3. Draw 6 has alpha
// 128 and covers nothing. Draw 8 reaches only to pixel 79 while draw 7 extends to 84, and partial
// cover is not enough.
TEST_F(DrawListTest, WhatAnOpaqueDrawLaterCoversEntirelyIsHidden) {
    add(nullptr, rectangle(0, 0, 100, 100));       // 0: a fill under the background
    add(a.get(), rectangle(30, 30, 40, 40));       // 1: wholly under the background
    add(a.get(), rectangle(0, 0, 100, 100), true); // 2: the opaque background
    add(b.get(), rectangle(10, 10, 20, 20));       // 3: drawn over it
    add(a.get(), rectangle(5, 5, 25, 25), true);   // 4: opaque, covers 3
    add(b.get(), rectangle(50, 50, 60, 60));       // 5: under a translucent quad
    add(a.get(), rectangle(40, 40, 70, 70, {255, 255, 255, 128}), true); // 6
    add(b.get(), rectangle(75, 75, 85, 85));                             // 7: only partly covered
    add(a.get(), rectangle(70, 70, 80, 80), true);                       // 8
    EXPECT_EQ(hideOccluded(list), 3);
    const bool hidden[] = {true, true, false, true, false, false, false, false, false};
    for (std::size_t i = 0; i < std::size(hidden); ++i) {
        EXPECT_EQ(command(i).hidden, hidden[i]) << i;
    }
}

TEST_F(DrawListTest, DrawsJoinEarlierBatchesOfTheirTextureOnlyWhereNothingOverlaps) {
    // Cells side by side, each a tile of one texture under a block of another.
    for (int i = 0; i < 8; ++i) {
        const float x = static_cast<float>(i) * 10.0f;
        add(a.get(), rectangle(x, 0, x + 10, 10));
        add(b.get(), rectangle(x + 1, 1, x + 9, 9));
    }
    // Sixteen draws become two batches: each later tile of a clears the blocks of b before it,
    // since a block ends one pixel short of its cell.
    EXPECT_EQ(planBatches(list, all()).size(), 2u);

    // A block of `a` over a block of `b` that lies over an earlier `a`: it must stay on top.
    list.begin({}, Size(100, 100), {});
    add(a.get(), rectangle(0, 0, 10, 10));
    add(b.get(), rectangle(5, 5, 15, 15));
    add(a.get(), rectangle(10, 10, 20, 20));
    add(a.get(), rectangle(50, 50, 60, 60));
    // Draw 2 overlaps draw 1 in pixels 10 to 14, so moving it into the first batch would paint it
    // beneath b. It opens a third batch, and draw 3, which overlaps nothing, joins that one rather
    // than draw 0.
    const std::vector<Batch> batches = planBatches(list, all());
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(batches[0].commands, (std::vector<std::uint32_t>{0}));
    EXPECT_EQ(batches[1].commands, (std::vector<std::uint32_t>{1}));
    EXPECT_EQ(batches[2].commands, (std::vector<std::uint32_t>{2, 3}));
}

} // namespace
} // namespace eng
