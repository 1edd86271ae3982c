#include "rules/PendingTileManager.h"

#include "ScriptedDraw.h"

#include <gtest/gtest.h>

namespace {

int countBlocks(const BrovikPendingTile& t) {
    int n = 0;
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 5; ++c) {
            n += t.hasBlock(r, c) ? 1 : 0;
        }
    }
    return n;
}

std::pair<int, int> firstBlock(const BrovikPendingTile& t) {
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 5; ++c) {
            if (t.hasBlock(r, c)) {
                return {r, c};
            }
        }
    }
    return {-1, -1};
}

} // namespace

TEST(PendingTileManagerCatalogue, HoldsThirtyShapesWithTheirBlockCountsAndAnchors) {
    PendingTileManager catalogue;
    catalogue.build();

    // group, index, blocks, anchor row, anchor column
    struct Expected {
        int group, index, blocks, anchorRow, anchorCol;
    };
    const Expected table[] = {
        {0, 0, 1, 1, 2},  {1, 0, 2, 1, 1},  {1, 1, 2, 0, 2},  {2, 0, 3, 1, 1},  {2, 1, 3, 0, 2},
        {3, 0, 4, 0, 2},  {3, 1, 4, 1, 1},  {4, 0, 4, 0, 1},  {4, 1, 4, 0, 1},  {4, 2, 4, 0, 3},
        {4, 3, 4, 0, 1},  {5, 0, 3, 0, 1},  {5, 1, 3, 0, 1},  {5, 2, 3, 0, 2},  {5, 3, 3, 0, 1},
        {6, 0, 4, 0, 1},  {7, 0, 5, 0, 1},  {7, 1, 5, 0, 1},  {7, 2, 5, 0, 3},  {7, 3, 5, 0, 1},
        {8, 0, 9, 0, 1},  {9, 0, 4, 0, 1},  {9, 1, 4, 0, 1},  {9, 2, 4, 0, 2},  {9, 3, 4, 0, 2},
        {10, 0, 5, 0, 1}, {10, 1, 5, 0, 1}, {10, 2, 5, 0, 1}, {10, 3, 5, 0, 1}, {11, 0, 5, 0, 2},
    };

    const auto& groups = catalogue.groups();
    ASSERT_EQ(groups.size(), 12u);
    const std::size_t sizes[] = {1, 2, 2, 2, 4, 4, 1, 4, 1, 4, 4, 1};
    for (std::size_t g = 0; g < groups.size(); ++g) {
        EXPECT_EQ(groups[g].size(), sizes[g]) << "group " << g;
    }
    for (const Expected& e : table) {
        SCOPED_TRACE(testing::Message() << "shape " << e.group << "/" << e.index);
        const BrovikPendingTile& t =
            groups[static_cast<std::size_t>(e.group)][static_cast<std::size_t>(e.index)];
        EXPECT_EQ(t.tileGroup, e.group);
        EXPECT_EQ(t.tileIndex, e.index);
        EXPECT_EQ(countBlocks(t), e.blocks);
        EXPECT_EQ(firstBlock(t), std::make_pair(e.anchorRow, e.anchorCol));
        // The layout rules of the grid: no block in column 0 or row 4, row 3 only for the
        // vertical bar of four.
        for (int r = 0; r < 5; ++r) {
            EXPECT_FALSE(t.hasBlock(r, 0));
        }
        for (int c = 0; c < 5; ++c) {
            EXPECT_FALSE(t.hasBlock(4, c));
            if (!(e.group == 3 && e.index == 0)) {
                EXPECT_FALSE(t.hasBlock(3, c));
            }
        }
    }
}

TEST(PendingTileManagerCatalogue, GetTilesFindsShapesByIdentityAndCountsThemAsDeals) {
    PendingTileManager catalogue;
    catalogue.build();

    const BrovikPendingTile* single = catalogue.getTiles(0, 0);
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(countBlocks(*single), 1);
    const BrovikPendingTile* plus = catalogue.getTiles(11, 0);
    ASSERT_NE(plus, nullptr);
    EXPECT_EQ(plus->tileGroup, 11);
    EXPECT_EQ(catalogue.recentGroups(), (std::vector<int>{11, 0}));

    for (auto [g, i] : {std::pair{0, 1}, {12, 0}, {-1, 0}, {3, -1}}) {
        EXPECT_EQ(catalogue.getTiles(g, i), nullptr) << g << "/" << i;
    }
    EXPECT_EQ(catalogue.recentGroups(), (std::vector<int>{11, 0}))
        << "failed lookups change nothing";

    // Lookups grow the list without cutting it.
    for (int k = 0; k < 5; ++k) {
        catalogue.getTiles(1, 1);
    }
    EXPECT_EQ(catalogue.recentGroups().size(), 7u);
}

// The reach is (u / 1000 * score) in single precision; the band it falls in decides how many
// groups the next draw chooses from. A group draw of 9 shows the band: 9 % 9 = 0, else 9.
TEST(PendingTileManagerDealing, ReachBandsOpenGroupsWithTheScore) {
    struct Case {
        int score;
        int u;
        int groupDraw;
        int expectedGroup;
    };
    const Case cases[] = {
        {0, 999, 9, 0},       // score 0: groups 0..8 only
        {3003, 999, 9, 0},    // reach 2999: still 0..8
        {3004, 999, 9, 9},    // reach 3000: group 9 can come
        {3004, 998, 9, 0},    // reach 2997
        {6006, 999, 10, 0},   // reach 5999: 10 % 10
        {6007, 999, 10, 10},  // reach 6000: 0..10
        {12012, 999, 11, 0},  // reach 11999: 11 % 11
        {12013, 999, 11, 11}, // reach 12000: all 12 groups
        {100000, 0, 11, 2},   // u = 0 keeps the reach at 0: 11 % 9
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "score " << c.score << " u " << c.u);
        ScriptedDraw draw({c.u, c.groupDraw, 0});
        PendingTileManager catalogue(draw);
        catalogue.build();
        const BrovikPendingTile* t = catalogue.randTiles(c.score);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->tileGroup, c.expectedGroup);
        EXPECT_EQ(draw.used(), 3u);
    }
}

TEST(PendingTileManagerDealing, DrawsAreTakenModuloTheirRange) {
    // u = 1999 % 1000 = 999; group draw 13 % 9 = 4; shape draw 7 % 4 = 3.
    ScriptedDraw draw({1999, 13, 7});
    PendingTileManager catalogue(draw);
    catalogue.build();
    const BrovikPendingTile* t = catalogue.randTiles(10);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->tileGroup, 4);
    EXPECT_EQ(t->tileIndex, 3);
    EXPECT_EQ(catalogue.recentGroups(), std::vector<int>{4});
}

TEST(PendingTileManagerDealing, HeavyGroupRestrictsTheNextThreeDeals) {
    // Deal 1: the 3 x 3 square (group 8). Deals 2-4 take a fourth draw (% 8) that replaces
    // the group; deal 5 follows the reach again.
    ScriptedDraw draw({0, 8, 0,     // square
                       0, 8, 15, 0, // would be heavy again; redrawn: 15 % 8 = 7
                       0, 8, 9, 0,  // 9 % 8 = 1
                       0, 8, 2, 0,  // 2
                       0, 8, 0});   // the square may come again
    PendingTileManager catalogue(draw);
    catalogue.build();

    std::vector<int> groups;
    for (int deal = 0; deal < 5; ++deal) {
        const BrovikPendingTile* t = catalogue.randTiles(0);
        ASSERT_NE(t, nullptr);
        groups.push_back(t->tileGroup);
    }
    EXPECT_EQ(groups, (std::vector<int>{8, 7, 1, 2, 8}));
    EXPECT_EQ(draw.used(), 18u);
    // Cut to the three newest at the start of each deal, then the new one in front.
    EXPECT_EQ(catalogue.recentGroups(), (std::vector<int>{8, 2, 1, 7}));
}

TEST(PendingTileManagerDealing, GroupNineDoesNotRestrictLaterDeals) {
    ScriptedDraw draw({999, 9, 0, 999, 9, 0});
    PendingTileManager catalogue(draw);
    catalogue.build();
    EXPECT_EQ(catalogue.randTiles(5000)->tileGroup, 9);
    EXPECT_EQ(catalogue.randTiles(5000)->tileGroup, 9);
    EXPECT_EQ(draw.used(), 6u);
}

TEST(PendingTileManagerDealing, BombDealerDealsExactlyAsTheClassicOne) {
    const std::vector<int> script = {512, 77, 3, 999, 8, 1, 250, 40, 6, 123, 5, 9};
    ScriptedDraw classicDraw(script);
    ScriptedDraw bombDraw(script);
    PendingTileManager classic(classicDraw);
    PendingTileManager bomb(bombDraw);
    classic.build();
    bomb.build();
    for (int deal = 0; deal < 3; ++deal) {
        const BrovikPendingTile* a = classic.randTiles(20000);
        const BrovikPendingTile* b = bomb.randBombTiles(20000);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(std::make_pair(a->tileGroup, a->tileIndex),
                  std::make_pair(b->tileGroup, b->tileIndex));
    }
    EXPECT_EQ(classic.recentGroups(), bomb.recentGroups());
    EXPECT_EQ(classicDraw.used(), bombDraw.used());
}

TEST(PendingTileManagerDealing, UnbuiltCatalogueDealsNothing) {
    ScriptedDraw draw({0, 0, 0, 0}, true);
    PendingTileManager catalogue(draw);
    EXPECT_EQ(catalogue.randTiles(0), nullptr);
    EXPECT_EQ(catalogue.getTiles(0, 0), nullptr);
}
