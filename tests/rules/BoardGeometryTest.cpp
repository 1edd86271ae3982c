#include "rules/BoardGeometry.h"

#include <gtest/gtest.h>

using rules::PointF;
using rules::RowCol;

TEST(BoardGeometry, OriginFollowsVisibleWidthAndShift) {
    const PointF o = rules::boardOrigin(720.0f, 0.0f);
    EXPECT_FLOAT_EQ(o.x, 75.0f);
    EXPECT_FLOAT_EQ(o.y, 1003.7f);
    const PointF tall = rules::boardOrigin(720.0f, 80.0f);
    EXPECT_FLOAT_EQ(tall.y, 1083.7f);
    const PointF wide = rules::boardOrigin(810.0f, 0.0f);
    EXPECT_FLOAT_EQ(wide.x, 120.0f);
}

TEST(BoardGeometry, CellCentresMapBackToTheirCells) {
    const PointF o = rules::boardOrigin(720.0f, 0.0f);
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            const PointF p = rules::getPointByRowCol(o, r, c);
            EXPECT_FLOAT_EQ(p.x, o.x + 82.0f * static_cast<float>(c));
            EXPECT_FLOAT_EQ(p.y, o.y - 82.0f * static_cast<float>(r));
            EXPECT_EQ(rules::getRowAndColByPoint(o, p), (RowCol{r, c}));
        }
    }
}

// Each cell owns a half-open square: the right and the bottom edges belong to it, the left
// edge to the cell on the left and the top edge to the cell above.
TEST(BoardGeometry, CellEdgesFollowTheCeilingRule) {
    const PointF o{100.0f, 1000.0f};
    struct Case {
        PointF p;
        RowCol expected;
    };
    const Case cases[] = {
        {{100.0f + 82 * 3 + 41, 1000.0f}, {0, 3}},    // right edge of column 3
        {{100.0f + 82 * 3 + 41.5f, 1000.0f}, {0, 4}}, // just past it
        {{100.0f + 82 * 3 - 41, 1000.0f}, {0, 2}},    // left edge belongs to column 2
        {{100.0f, 1000.0f - 82 * 2 + 41}, {1, 0}},    // top edge of row 2 is row 1's
        {{100.0f, 1000.0f - 82 * 2 - 41}, {2, 0}},    // bottom edge of row 2
        {{100.0f, 1000.0f - 82 * 2 - 41.5f}, {3, 0}},
        {{100.0f - 42.0f, 1000.0f + 42.0f}, {-1, -1}}, // above and left of the board
        {{100.0f + 82 * 8, 1000.0f - 82 * 8}, {8, 8}}, // below and right
        {{-1.0e30f, 1.0e30f}, {-1000000, -1000000}},   // far away: no overflow
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rules::getRowAndColByPoint(o, c.p), c.expected) << c.p.x << ", " << c.p.y;
    }
}
