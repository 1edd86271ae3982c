// The layouts as the real screens place them, on the screen shapes the game meets: nothing
// overlaps, everything is on screen, buttons lie on their panels, numbers on their plates
// and the game header stays above the board.

#include "screens/MenuFlowFixture.h"
#include "screens/assets/WorldBox.h"
#include "screens/dialog/CommonSure.h"
#include "screens/overlays/BrovikOverLayer.h"
#include "screens/overlays/BrovikPauseLayer.h"

#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/TextAtlas.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace assets_test {
namespace {

// Builds each screen for three frame shapes, finds its widgets by name and compares their world
// boxes, so a failed check names the widget, its box and the shape being tried. The tests run in
// one order: set the frame, create the screen, open any overlay or dialog and let it settle, then
// measure. The fixture's helpers do the measuring, and the visible area is the common yardstick.
// Widgets that must not touch go into one pairwise list, while panels and number labels, which
// overlap by design, are checked for containment instead.
struct FrameShape {
    int width;
    int height;
};

// A phone of 16:9 (visible 720 x 1280), a tall one of 2:1 (720 x 1440, content raised by 80)
// and a 4:3 tablet (960 x 1280).
const FrameShape kFrames[] = {{1080, 1920}, {1080, 2160}, {1536, 2048}};

class LayoutGeometryTest : public MenuFlowFixture {
protected:
    // Read from the director at each call, so it follows the latest useFrame. A box kept from an
    // earlier shape would be wrong for the next one.
    eng::Rect visibleArea() const {
        const eng::Size size = eng::Director::getInstance().getVisibleSize();
        return {0, 0, size.width, size.height};
    }

    // A missing name is recorded as a failure but does not stop the test: the caller goes on with
    // an empty box.
    eng::Rect boxOf(eng::Node* root, const char* name) {
        eng::Widget* widget = eng::seekWidgetByName(root, name);
        EXPECT_NE(widget, nullptr) << name;
        return widget != nullptr ? worldBox(*widget) : eng::Rect{};
    }

    // Pairwise apart, and each on screen.
    void expectApartAndVisible(eng::Node* root, const std::vector<const char*>& names) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            const eng::Rect a = boxOf(root, names[i]);
            EXPECT_TRUE(inside(a, visibleArea())) << names[i] << " " << describe(a);
            // Starting at i + 1 compares each pair once and never a widget with itself; four names
            // give six pairs.
            for (std::size_t j = i + 1; j < names.size(); ++j) {
                const eng::Rect b = boxOf(root, names[j]);
                EXPECT_FALSE(overlap(a, b))
                    << names[i] << " " << describe(a) << " and " << names[j] << " " << describe(b);
            }
        }
    }

    // Containment only: two widgets on the same panel may still overlap, so callers pair this with
    // expectApartAndVisible.
    void expectOn(eng::Node* root, const std::vector<const char*>& names, const char* panel) {
        const eng::Rect outer = boxOf(root, panel);
        for (const char* name : names) {
            const eng::Rect inner = boxOf(root, name);
            EXPECT_TRUE(inside(inner, outer))
                << name << " " << describe(inner) << " on " << panel << " " << describe(outer);
        }
    }

    // A number label showing `digits` nines at `scale`, within its plate.
    void expectNumberFits(eng::Node* root, const char* label, int digits, float scale,
                          const char* plate) {
        auto* atlas = eng::seekWidgetByName<eng::TextAtlas>(root, label);
        ASSERT_NE(atlas, nullptr) << label;
        // The nines stay in the label afterwards; only the scale is put back. With digits = 7 the
        // text becomes 9999999.
        atlas->setString(std::string(static_cast<std::size_t>(digits), '9'));
        const float before = atlas->getScale();
        // Must be set before the box is measured, since the check is about the label at this scale
        // and not at the one it currently has.
        atlas->setScale(scale);
        expectOn(root, {label}, plate);
        atlas->setScale(before);
    }

    // Where the board frame's rim begins, measured from its picture (centred on the screen).
    float boardFrameTop() const {
        const auto frame = eng::TextureCache::getInstance().addImage("dongri_youxi.png");
        EXPECT_NE(frame, nullptr);
        if (frame == nullptr) {
            return 0.0f;
        }
        // Only the middle column is sampled, so the result is the rim's height at the centre of
        // the picture.
        const int column = frame->width() / 2;
        int row = 0;
        // Walks down from the top row past pixels less than half opaque. The height test comes
        // first, so a wholly transparent column ends the walk without reading outside the picture.
        while (row < frame->height() && frame->pixelAt(column, row).a < 128) {
            ++row;
        }
        const float centreY = visibleArea().size.height * 0.5f;
        // Picture rows count downwards while world y grows upwards, so the row is taken off the
        // top edge. One picture pixel counts as one world unit: with a visible height of 1280, a
        // picture 1000 high and a rim at row 20 would give 640 + 500 - 20 = 1120.
        return centreY + static_cast<float>(frame->height()) * 0.5f - static_cast<float>(row);
    }

    // Lets a pop-in settle.
    void settle() { seconds(0.5); }
};

TEST_F(LayoutGeometryTest, GameHeaderSitsAboveTheBoardWithNothingOverlapping) {
    for (const FrameShape shape : kFrames) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        // Comes before the layer is created, so that the layer is laid out for this shape.
        useFrame(shape.width, shape.height);
        BrovikGameLayer* screen = show(BrovikGameLayer::create());
        const std::vector<const char*> header = {"btnprev", "btnreplay", "scorePlate", "bestPlate"};
        expectApartAndVisible(screen, header);
        const float rim = boardFrameTop();
        // Both sides rise together on the tall phone: the screen centre goes from 640 to 720 and
        // offsetY adds the same 80, making the limit 1124.7.
        EXPECT_GT(rim, BrovikGameManage::offsetY + 1044.7f); // above the top row of cells
        for (const char* name : header) {
            // The lower edge is what counts; touching the rim exactly is allowed.
            EXPECT_GE(boxOf(screen, name).minY(), rim) << name;
        }
        // Seven digits of score, six of best.
        expectNumberFits(screen, "curScore", 7, 1.0f, "scorePlate");
        // Leaves six nines in the label, which the left edge check below relies on to measure a
        // full-length number.
        expectNumberFits(screen, "maxScore_dongri", 6, 1.0f, "bestPlate");
        // The best digits keep clear of the plate's crown and "BEST" (its left 70 units).
        EXPECT_GE(boxOf(screen, "maxScore_dongri").minX(), boxOf(screen, "bestPlate").minX() + 70);
    }
}

TEST_F(LayoutGeometryTest, MenuButtonsLieOnThePanelBelowTheTitle) {
    for (const FrameShape shape : kFrames) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        useFrame(shape.width, shape.height);
        BrovikMainMenuLayer* menu = launchMenu();
        ASSERT_NE(menu, nullptr);
        const std::vector<const char*> buttons = {"btnplay", "btnplay_bomb", "btnsound", "btnmusic",
                                                  "btnpaihang"};
        // The title joins the buttons for the overlap and visibility checks but stays out of the
        // list that must lie on the panel.
        std::vector<const char*> all = buttons;
        all.push_back("title");
        expectApartAndVisible(menu, all);
        expectOn(menu, buttons, "Image_4");
        // Checked apart from the pairwise list, because the panel lies under the buttons and would
        // fail against each of them.
        EXPECT_FALSE(overlap(boxOf(menu, "title"), boxOf(menu, "Image_4")));
    }
}

TEST_F(LayoutGeometryTest, PauseButtonsLieOnItsPanel) {
    for (const FrameShape shape : kFrames) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        useFrame(shape.width, shape.height);
        BrovikGameLayer* screen = show(BrovikGameLayer::create());
        navigation::openPauseOverlay(*screen);
        // Without the wait the boxes would be taken in the middle of the pop-in, not at the
        // overlay's resting size.
        settle();
        auto* pause = firstChild<BrovikPauseLayer>(*screen);
        ASSERT_NE(pause, nullptr);
        const std::vector<const char*> buttons = {"btnplay", "btnreplay", "btnhome"};
        expectApartAndVisible(pause, buttons);
        expectOn(pause, buttons, "panel");
        EXPECT_TRUE(inside(boxOf(pause, "panel"), visibleArea()));
    }
}

TEST_F(LayoutGeometryTest, GameOverPanelHoldsScoresAndButtons) {
    for (const FrameShape shape : kFrames) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        useFrame(shape.width, shape.height);
        BrovikGameLayer* screen = show(BrovikGameLayer::create());
        navigation::openGameOverOverlay(*screen);
        settle();
        auto* over = firstChild<BrovikOverLayer>(*screen);
        ASSERT_NE(over, nullptr);
        // The number labels are left out, since they lie on their plates and would count as
        // overlaps. They get their own fit checks below.
        const std::vector<const char*> parts = {"scoreCaption", "scorePlate", "bestCaption",
                                                "bestPlate",    "btnplay",    "btnreplay",
                                                "btnhome"};
        expectApartAndVisible(over, parts);
        expectOn(over, parts, "panel");
        // The count pulses the score up to 1.3.
        expectNumberFits(over, "curScore", 7, 1.3f, "scorePlate");
        auto* best = eng::seekWidgetByName<eng::TextAtlas>(over, "maxScore");
        ASSERT_NE(best, nullptr);
        // Passing the label's own scale measures it as the overlay left it, unlike the score
        // above, which is tried at its largest.
        expectNumberFits(over, "maxScore", 7, best->getScale(), "bestPlate");
    }
}

// The dialog in both modes, at the scale its pop-in settles on.
TEST_F(LayoutGeometryTest, DialogButtonsLieOnItsPanelInBothModes) {
    // Two modes on three shapes give six runs, each with a newly launched menu.
    for (const int mode : {0, 1}) {
        for (const FrameShape shape : kFrames) {
            SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height) +
                         " mode " + std::to_string(mode));
            useFrame(shape.width, shape.height);
            BrovikMainMenuLayer* menu = launchMenu();
            ASSERT_NE(menu, nullptr);
            auto dialog = CommonSure::create();
            dialog->InitMenu(mode);
            // Taken before the move below, which hands the dialog to the menu and leaves the local
            // pointer empty.
            CommonSure* raw = dialog.get();
            menu->addChild(std::move(dialog), CommonSure::kDialogZ);
            // The dialog has to be in the menu by now, as the wait is what lets its pop-in reach
            // the final scale.
            settle();
            const std::vector<const char*> buttons = {"btnyes", "btnno"};
            expectApartAndVisible(raw, buttons);
            expectOn(raw, buttons, "Image_1");
            EXPECT_TRUE(inside(boxOf(raw, "Image_1"), visibleArea()));
        }
    }
}

} // namespace
} // namespace assets_test
