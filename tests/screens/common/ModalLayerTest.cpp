/*
 * Runs the same checks over three modal layers, two opened through navigation and one dialog added
 * by hand, each described by a row of a table. Each round builds a new game screen, opens the
 * layer on it and then steps the clock or injects touches. The last test takes the layout files
 * away and checks that the menu and the game screen still react when no layer can be built.
 */
#include "screens/common/ModalLayer.h"

#include "screens/MenuFlowFixture.h"
#include "screens/dialog/CommonSure.h"
#include "screens/overlays/BrovikOverLayer.h"
#include "screens/overlays/BrovikPauseLayer.h"
#include "screens/sprites/BrovikPendingNode.h"

#include "engine/platform/FileUtils.h"
#include "engine/scene/Sprite.h"

#include <functional>

// The look every modal layer shares: the mask, the touch barrier and the pop-in.
class ModalLook : public MenuFlowFixture {
protected:
    // One row of the table: how the layer is opened on a given screen, and the numbers in which
    // its look may differ from the others. The scales are those of the panel at the start, at the
    // turn and at the end of the pop-in.
    struct Kind {
        const char* name;
        std::function<ModalLayer*(GameScreen&)> open;
        float panelHeight; // of the visible height
        float startScale;
        float peakScale;
        float settleScale;
    };

    // A new kind of modal layer needs only a row here to be covered by the tests that loop over
    // the table. The open function must return the layer as a child of the screen, or null if none
    // was built.
    static std::vector<Kind> kinds() {
        return {
            {"pause overlay",
             [](GameScreen& screen) -> ModalLayer* {
                 // The layer is not taken from this call but looked up afterwards among the
                 // screen's children by its type.
                 navigation::openPauseOverlay(screen);
                 return firstChild<BrovikPauseLayer>(screen);
             },
             0.54f, 0.8f, 1.0f, 0.98f},
            {"game-over overlay",
             [](GameScreen& screen) -> ModalLayer* {
                 navigation::openGameOverOverlay(screen);
                 return firstChild<BrovikOverLayer>(screen);
             },
             0.54f, 0.8f, 1.0f, 0.98f},
            {"dialog",
             [](GameScreen& screen) -> ModalLayer* {
                 auto dialog = CommonSure::create();
                 dialog->InitMenu(CommonSure::kRateMode);
                 // The plain pointer is taken before the move, because the screen owns the dialog
                 // from then on and the local handle can no longer be used.
                 ModalLayer* raw = dialog.get();
                 screen.addChild(std::move(dialog), CommonSure::kDialogZ);
                 return raw;
             },
             0.52f, 1.0f, 1.1f, 1.08f},
        };
    }
};

TEST_F(ModalLook, MaskCoversTheVisibleAreaAndThePanelPopsIn) {
    // Two heights at one width, so a mask or panel placed for a fixed height would fail on one of
    // them.
    const std::pair<int, int> frameSizes[] = {{1080, 1920}, {1080, 2160}};
    for (const auto& [width, height] : frameSizes) {
        for (const Kind& kind : kinds()) {
            SCOPED_TRACE(std::string(kind.name) + " on " + std::to_string(height));
            useFrame(width, height);
            GameScreen* screen = show(BrovikGameLayer::create());
            const eng::Size visible = director().getVisibleSize();
            ModalLayer* modal = kind.open(*screen);
            ASSERT_NE(modal, nullptr);

            const eng::Sprite* mask = modal->getMask();
            ASSERT_NE(mask, nullptr);
            EXPECT_EQ(mask->getParent(), modal);
            EXPECT_EQ(mask->getLocalZOrder(), ModalLayer::kMaskZ);
            EXPECT_FLOAT_EQ(mask->getContentSize().height, ModalLayer::kMaskPictureHeight);
            // One scale serves both axes and follows the height alone: a visible height of 1280
            // over a picture 128 high gives 10.
            EXPECT_FLOAT_EQ(mask->getScale(), visible.height / 128.0f);
            EXPECT_FLOAT_EQ(mask->getScaleY(), visible.height / 128.0f);
            EXPECT_EQ(mask->getPosition(), eng::Vec2(visible.width * 0.5f, visible.height * 0.5f));
            EXPECT_TRUE(mask->isVisible());

            const eng::Widget* panel = modal->getLayout();
            ASSERT_NE(panel, nullptr);
            EXPECT_EQ(panel->getParent(), modal);
            EXPECT_EQ(panel->getLocalZOrder(), ModalLayer::kPanelZ);
            EXPECT_EQ(panel->getPosition(),
                      eng::Vec2(visible.width * 0.5f, visible.height * kind.panelHeight));
            // No frame has run since the layer was opened, so this is the scale from which the
            // animation starts.
            EXPECT_FLOAT_EQ(panel->getScale(), kind.startScale);
            // The dialog goes from 1.0 to 1.1 in this step and back to 1.08 in the next, the
            // overlays from 0.8 to 1.0 and then 0.98. The turn is checked with a wider tolerance
            // than the resting scale.
            seconds(0.2);
            EXPECT_NEAR(panel->getScale(), kind.peakScale, 1e-3);
            seconds(0.15);
            EXPECT_NEAR(panel->getScale(), kind.settleScale, 1e-4);
            seconds(0.5);
            EXPECT_FLOAT_EQ(panel->getScale(), kind.settleScale) << "and stays there";
        }
    }
}

TEST_F(ModalLook, NothingBelowCanBeTouchedUntilTheLayerGoes) {
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        useFrame(1080, 1920);
        BrovikGameLayer* screen = show(BrovikGameLayer::create());
        ModalLayer* modal = kind.open(*screen);
        seconds(0.5);

        for (int slot = 0; slot < 3; ++slot) {
            input().injectTouchBegan(kFinger, screen->getSlotCentre(slot));
            input().injectTouchMoved(kFinger, screen->getSlotCentre(slot) + eng::Vec2(5.0f, 40.0f));
            input().injectTouchEnded(kFinger, screen->getSlotCentre(slot));
            EXPECT_EQ(screen->getCurPendingNode(), nullptr) << "slot " << slot;
        }
        tap(button(screen, "btnreplay")); // the screen's home button
        frames(1);
        EXPECT_FALSE(director().isInTransition());
        EXPECT_EQ(modal->getParent(), screen) << "the layer stays";

        // The counter-check: with the layer gone, a press on a slot picks up its piece, so it was
        // the layer that held the touches back.
        modal->removeFromParent();
        input().injectTouchBegan(kFinger, screen->getSlotCentre(1));
        EXPECT_EQ(screen->getCurPendingNode(), screen->getPendingNodes()[1]);
        // Lifts the finger so that the next kind starts with no piece held.
        input().injectTouchEnded(kFinger, screen->getSlotCentre(1));
    }
}

TEST_F(ModalLook, MissingPanelsNeverTrapThePlayer) {
    BrovikMainMenuLayer* menu = launchMenu();
    ASSERT_NE(menu, nullptr);
    // From here on no layout file can be found.
    eng::FileUtils::getInstance().setSearchPaths({"res/sound"});
    // The menu was launched while its layout could still be found, so only the dialog that Escape
    // would open is affected.
    pressKey(eng::KeyCode::Escape);
    EXPECT_EQ(countChildren<CommonSure>(*menu), 0) << "a quit dialog without buttons";
    EXPECT_TRUE(menu->isKeyboardEnabled());

    // This screen is built without layout files too, yet its pieces must still react to the touch
    // at the end.
    BrovikGameLayer* screen = show(BrovikGameLayer::create());
    navigation::openPauseOverlay(*screen);
    BrovikGameManage::TotalScore = 20000;
    navigation::openGameOverOverlay(*screen);
    frames(1);
    // Both overlays derive from ModalLayer, so one count covers the two openings.
    EXPECT_EQ(countChildren<ModalLayer>(*screen), 0);
    input().injectTouchBegan(kFinger, screen->getSlotCentre(1));
    EXPECT_EQ(screen->getCurPendingNode(), screen->getPendingNodes()[1]);
}
