/*
 * Drives the confirmation dialog through injected touches and direct handler calls, and checks who
 * is told of the answer and when the dialog goes. A small layer plays the opener: it owns the
 * dialog as its child, records each answer, and has a listener below the dialog that counts
 * touches getting through. Since an answered dialog removes itself, the opener's child count shows
 * whether it is still open. The picture tests compare the dialog with a layout loaded separately
 * and with frames from the shared cache.
 */
#include "screens/dialog/CommonSure.h"

#include "screens/MenuFlowFixture.h"

#include "engine/input/TouchListener.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Layer.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"

#include <memory>

namespace {

// Pictures are compared as shared frame pointers, so two buttons match only if they show the very
// same cached frame.
std::shared_ptr<eng::SpriteFrame> frame(const char* name) {
    return eng::SpriteFrameCache::getInstance().getSpriteFrameByName(name);
}

// An opener with a member-function handler, as the menu and the game-over overlay are.
class Opener : public eng::Layer {
public:
    // Adds one entry to each of the three lists, so the same index in all of them describes the
    // same call. The child count is read inside the call, because afterwards it could not tell
    // whether the handler ran before or after the removal.
    void onAnswer(eng::Widget* sender, eng::TouchEventType type) {
        senders.push_back(sender);
        types.push_back(type);
        // The handler runs while the dialog is still there.
        dialogStillOpen.push_back(getChildrenCount() == 1);
    }
    std::vector<eng::Widget*> senders;
    std::vector<eng::TouchEventType> types;
    std::vector<bool> dialogStillOpen;
};

} // namespace

class ConfirmationDialog : public MenuFlowFixture {
protected:
    // The base set-up comes first because show needs the running director. The listener is
    // attached to the opener, so it sits behind any dialog added later.
    void SetUp() override {
        MenuFlowFixture::SetUp();
        opener = show(eng::makeRef<Opener>());
        // Counts what reaches the opener below the dialog.
        auto below = eng::TouchListener::create();
        // Returning true claims the touch, so a touch that gets past the dialog ends here and is
        // counted.
        below->onTouchBegan = [this](const eng::Touch&) {
            ++touchesBelow;
            return true;
        };
        opener->addEventListener(below);
    }

    // Builds the dialog in the order mode, handlers, parent, and returns a pointer that is good
    // only until the dialog is answered. Without handlers the caller can register its own or leave
    // both buttons bare.
    CommonSure* open(int mode, bool withHandlers = true) {
        auto dialog = CommonSure::create();
        dialog->InitMenu(mode);
        if (withHandlers) {
            dialog->RegisterSureCallBack(opener, &Opener::onAnswer);
            dialog->RegisterCancelCallBack(opener, &Opener::onAnswer);
        }
        CommonSure* raw = dialog.get();
        opener->addChild(std::move(dialog), CommonSure::kDialogZ);
        return raw;
    }

    // Not owned: the scene on show keeps the opener alive.
    Opener* opener = nullptr;
    int touchesBelow = 0;
};

TEST_F(ConfirmationDialog, EachButtonCallsItsHandlerFirstThenTheDialogGoes) {
    for (const bool confirm : {true, false}) {
        SCOPED_TRACE(confirm ? "confirm" : "cancel");
        opener->senders.clear();
        opener->types.clear();
        opener->dialogStillOpen.clear();
        int sureCalls = 0;
        int cancelCalls = 0;
        // Opened without handlers, so that the counting functions are registered first and the
        // receiver form can then replace one of them.
        CommonSure* dialog = open(CommonSure::kQuitMode, false);
        dialog->RegisterSureCallBack([&](eng::Widget*, eng::TouchEventType) { ++sureCalls; });
        dialog->RegisterCancelCallBack([&](eng::Widget*, eng::TouchEventType) { ++cancelCalls; });
        // The receiver form replaces the function registered before it.
        if (confirm) {
            dialog->RegisterSureCallBack(opener, &Opener::onAnswer);
        } else {
            dialog->RegisterCancelCallBack(opener, &Opener::onAnswer);
        }
        // The button is fetched before the tap because the dialog is gone after it. From then on
        // the pointer is only compared as an address.
        eng::Button* pressed = confirm ? dialog->getYesButton() : dialog->getNoButton();
        tap(pressed);

        ASSERT_EQ(opener->senders.size(), 1u);
        EXPECT_EQ(opener->senders[0], pressed);
        EXPECT_EQ(opener->types[0], eng::TouchEventType::Ended);
        EXPECT_TRUE(opener->dialogStillOpen[0]);
        // The sum covers both ways to fail. When confirming, the first counter stays 0 because its
        // function was replaced, the second because the other button was not pressed.
        EXPECT_EQ(sureCalls + cancelCalls, 0) << "replaced handlers are not called";
        EXPECT_EQ(opener->getChildrenCount(), 0u) << "the dialog removed itself";
        EXPECT_EQ(touchesBelow, 0);
    }
}

TEST_F(ConfirmationDialog, WithoutHandlersEitherButtonStillCloses) {
    for (const bool confirm : {true, false}) {
        CommonSure* dialog = open(CommonSure::kRateMode, false);
        tap(confirm ? dialog->getYesButton() : dialog->getNoButton());
        EXPECT_EQ(opener->getChildrenCount(), 0u);
    }
}

TEST_F(ConfirmationDialog, OnlyATouchEndingOnAButtonAnswers) {
    CommonSure* dialog = open(CommonSure::kRateMode);
    ASSERT_NE(dialog->getYesButton(), nullptr);
    // The two handlers are called directly with each type that is not an end. Both lead to the
    // opener here, so a wrongly accepted type would show up in its lists.
    for (const auto type :
         {eng::TouchEventType::Began, eng::TouchEventType::Moved, eng::TouchEventType::Canceled}) {
        dialog->onSure(dialog->getYesButton(), type);
        dialog->onNo(dialog->getNoButton(), type);
    }
    // Down on a button, up beside the panel.
    input().injectTouchBegan(kFinger, centreOf(*dialog->getYesButton()));
    // The press began on the button, but it is released near the corner of the screen, outside it,
    // and so must not count as an answer.
    input().injectTouchEnded(kFinger, {2.0f, 2.0f});
    EXPECT_TRUE(opener->senders.empty());
    EXPECT_EQ(opener->getChildrenCount(), 1u);
}

TEST_F(ConfirmationDialog, TouchesOutsideThePanelReachNothingAndCloseNothing) {
    open(CommonSure::kQuitMode);
    const eng::Size visible = director().getVisibleSize();
    // One point near the lower left corner, one at the right edge and one at the top edge.
    for (const eng::Vec2 point : {eng::Vec2{4.0f, 4.0f}, eng::Vec2{visible.width - 4.0f, 640.0f},
                                  eng::Vec2{visible.width * 0.5f, visible.height - 4.0f}}) {
        tapAt(point);
    }
    // Half a minute is not needed: 30 frames are enough to show a closing that is delayed or
    // animated.
    frames(30);
    EXPECT_EQ(touchesBelow, 0);
    EXPECT_EQ(opener->getChildrenCount(), 1u);
    EXPECT_TRUE(opener->senders.empty());
}

TEST_F(ConfirmationDialog, TwoFingersOnBothButtonsGiveOneAnswer) {
    CommonSure* dialog = open(CommonSure::kRateMode);
    ASSERT_NE(dialog->getYesButton(), nullptr);
    ASSERT_NE(dialog->getNoButton(), nullptr);
    const eng::Vec2 yes = centreOf(*dialog->getYesButton());
    const eng::Vec2 no = centreOf(*dialog->getNoButton());
    // Both fingers are down before either is lifted. The first release answers and removes the
    // dialog, so the second must find nothing left to call; otherwise there would be two senders.
    input().injectTouchBegan(0, yes);
    input().injectTouchBegan(1, no);
    input().injectTouchEnded(0, yes);
    input().injectTouchEnded(1, no);
    EXPECT_EQ(opener->senders.size(), 1u);
    EXPECT_EQ(opener->getChildrenCount(), 0u);
}

TEST_F(ConfirmationDialog, QuitModeShowsTheQuitPicturesAndRatingModeTheLayoutsOwn) {
    // This copy of the layout is never handed to a dialog, so its pictures are the untouched ones
    // to compare with.
    const auto asLaidOut = eng::LayoutReader::createFromFile("common_sure.ExportJson");
    ASSERT_TRUE(asLaidOut);
    const auto* fileYes = button(asLaidOut.get(), "btnyes");
    const auto* fileNo = button(asLaidOut.get(), "btnno");
    const auto* filePicture = eng::seekWidgetByName<eng::ImageView>(asLaidOut.get(), "Image_1");
    ASSERT_NE(fileYes, nullptr);
    ASSERT_NE(fileNo, nullptr);
    ASSERT_NE(filePicture, nullptr);

    const CommonSure* rate = open(CommonSure::kRateMode);
    EXPECT_EQ(rate->getYesButton()->getNormalPicture(), fileYes->getNormalPicture());
    EXPECT_EQ(rate->getYesButton()->getPressedPicture(), fileYes->getPressedPicture());
    EXPECT_EQ(rate->getNoButton()->getNormalPicture(), fileNo->getNormalPicture());
    EXPECT_EQ(rate->getPicture()->getPicture(), filePicture->getPicture());

    const CommonSure* quit = open(CommonSure::kQuitMode);
    EXPECT_EQ(quit->getYesButton()->getNormalPicture(), frame("quit_yes.png"));
    EXPECT_EQ(quit->getNoButton()->getNormalPicture(), frame("quit_no.png"));
    EXPECT_EQ(quit->getPicture()->getPicture(), frame("quitgame.png"));
    // Null shows that the layout's pressed and disabled pictures were dropped and do not stay
    // behind beside the new normal picture.
    for (const eng::Button* b : {quit->getYesButton(), quit->getNoButton()}) {
        EXPECT_EQ(b->getPressedPicture(), nullptr);
        EXPECT_EQ(b->getDisabledPicture(), nullptr);
    }
    // If the quit frame were also the layout's own picture, the comparisons above would pass
    // without any picture having been exchanged.
    EXPECT_NE(frame("quit_yes.png"), fileYes->getNormalPicture()) << "the modes must differ";
}

TEST_F(ConfirmationDialog, KeysAreLeftToTheOpener) {
    CommonSure* dialog = open(CommonSure::kQuitMode);
    EXPECT_FALSE(dialog->isKeyboardEnabled());
    // The opener handles no keys itself, so the dialog must still be there after Escape.
    pressKey(eng::KeyCode::Escape);
    EXPECT_EQ(opener->getChildrenCount(), 1u);
}
