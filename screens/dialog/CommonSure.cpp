/*
 * Puts two buttons on a modal panel and turns the first release of either into a single handler
 * call. Both onSure() and onNo() end in answer(), so one answered flag covers the pair. InitMenu()
 * has to run before a button can respond, since it connects them; handlers may be registered
 * before or after it, because they are read only at the release.
 */
#include "screens/dialog/CommonSure.h"

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/WidgetLookup.h"

namespace {

constexpr float kPanelHeight = 0.52f;
// The dialog's panel grows from its own scale, a little past its resting size.
const PopIn kDialogPopIn{std::nullopt, 1.1f, 1.08f};

} // namespace

eng::RefPtr<CommonSure> CommonSure::create() {
    return eng::makeRef<CommonSure>();
}

CommonSure::CommonSure() = default;

CommonSure::~CommonSure() = default;

void CommonSure::InitMenu(int mode) {
    dimAndTakeTouches();
    // A repeated call keeps the panel already loaded; only the lookups and listeners below are
    // done again.
    if (layout == nullptr) {
        layout = popInPanel("common_sure.ExportJson", kDialogPopIn, kPanelHeight);
    }
    yesButton = eng::seekWidgetByName<eng::Button>(layout, "btnyes");
    noButton = eng::seekWidgetByName<eng::Button>(layout, "btnno");
    if (yesButton != nullptr) {
        yesButton->addTouchEventListener(
            [this](eng::Widget* sender, eng::TouchEventType type) { onSure(sender, type); });
    }
    if (noButton != nullptr) {
        noButton->addTouchEventListener(
            [this](eng::Widget* sender, eng::TouchEventType type) { onNo(sender, type); });
    }
    picture = eng::seekWidgetByName<eng::ImageView>(layout, "Image_1");

    if (mode == kQuitMode) {
        if (yesButton != nullptr) {
            (void)yesButton->loadTextures("quit_yes.png", "", "");
        }
        if (noButton != nullptr) {
            (void)noButton->loadTextures("quit_no.png", "", "");
        }
        if (picture != nullptr) {
            (void)picture->loadTexture("quitgame.png");
        }
    }
}

void CommonSure::onSure(eng::Widget* sender, eng::TouchEventType type) {
    if (type == eng::TouchEventType::Ended) {
        answer(sureHandler, sender);
    }
}

void CommonSure::onNo(eng::Widget* sender, eng::TouchEventType type) {
    if (type == eng::TouchEventType::Ended) {
        answer(cancelHandler, sender);
    }
}

void CommonSure::answer(const Handler& handler, eng::Widget* sender) {
    // The handler may replace the scene or remove the opener; the dialog lives until it is done.
    if (answered) {
        return;
    }
    // Set before the handler runs, so that a second release arriving during the handler is turned
    // away too.
    answered = true;
    const eng::RefPtr<CommonSure> keepAlive(this);
    // The parameter refers to a member of this dialog. Calling a copy lets the handler register a
    // replacement without destroying the function that is still running.
    const Handler call = handler;
    if (call) {
        call(sender, eng::TouchEventType::Ended);
    }
    removeFromParent();
}
