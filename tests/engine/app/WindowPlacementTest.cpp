/*
 * Checks where a window of a wished size ends up on a display's usable area. One table supplies
 * the size, area, frame thickness and expected client rectangle. Each row is compared exactly,
 * then tested against general bounds, so a wrong expectation in the table shows up as well.
 */
#include "engine/app/WindowPlacement.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

TEST(WindowPlacement, AWindowTooLargeShrinksKeepingItsShapeAndLiesWhollyOnTheDisplay) {
    struct Case {
        const char* name;
        int width;
        int height;
        PixelRect usable;
        WindowBorders borders;
        PixelRect placed;
    };
    // The rectangles are client areas without the frame. For the panel case, 1000 - 30 - 1 leaves
    // 969 of height, and half of that, cut to whole pixels, is a width of 484. The framed width is
    // 486, so the frame starts at (1280 - 486) / 2 = 397 and the client area one pixel further, at
    // 398.
    const Case cases[] = {
        {"fits: centred as asked", 540, 960, {0, 0, 1280, 1024}, {}, {370, 32, 540, 960}},
        {"tall phone on a 1280 x 1024 display",
         1080,
         2160,
         {0, 0, 1280, 1024},
         {},
         {384, 0, 512, 1024}},
        {"below a 24 px panel, with a 30 px title bar",
         1080,
         2160,
         {0, 24, 1280, 1000},
         {30, 1, 1, 1},
         {398, 54, 484, 969}},
        {"too wide", 4000, 1000, {0, 0, 1920, 1080}, {}, {0, 300, 1920, 480}},
        {"a second display to the right",
         540,
         960,
         {1920, 0, 1280, 1024},
         {},
         {2290, 32, 540, 960}},
        {"unknown display: as asked", 1080, 2160, {}, {}, {0, 0, 1080, 2160}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PixelRect placed = placeWindow(c.width, c.height, c.usable, c.borders);
        EXPECT_EQ(placed, c.placed)
            << placed.x << "," << placed.y << " " << placed.width << "x" << placed.height;
        // A usable area of zero width stands for an unknown display and has no edges to hold the
        // window against.
        if (c.usable.width > 0) {
            // Aspect ratio kept to within a pixel, frame and all on the usable area.
            EXPECT_NEAR(static_cast<double>(placed.width) / placed.height,
                        static_cast<double>(c.width) / c.height, 2.0 / placed.height);
            EXPECT_GE(placed.x - c.borders.left, c.usable.x);
            EXPECT_GE(placed.y - c.borders.top, c.usable.y);
            EXPECT_LE(placed.x + placed.width + c.borders.right, c.usable.x + c.usable.width);
            EXPECT_LE(placed.y + placed.height + c.borders.bottom, c.usable.y + c.usable.height);
        }
    }
}

} // namespace
} // namespace eng
