/*
 * Carries a modal panel from its entry on stage to its removal. onEnter loads the layout and
 * connects the Close button; button, keys and outside touches all lead to close(), where closing_
 * lets only the first call through.
 */
#include "screens/common/ClosablePanel.h"

#include "screens/common/BackKey.h"
#include "services/manager/BrovikGameManage.h"

#include "engine/actions/Actions.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetLookup.h"

namespace {

constexpr float kPanelHeight = 0.5f;
const PopIn kPopIn{0.8f, 1.0f, 1.0f};

} // namespace

ClosablePanel::ClosablePanel(std::string layoutFile) : layoutFile_(std::move(layoutFile)) {}

ClosablePanel::~ClosablePanel() = default;

void ClosablePanel::onEnter() {
    ModalLayer::onEnter();
    dimAndTakeTouches();
    setKeyboardEnabled(!closing_);
    // Entering again keeps the layout already loaded, so the button is connected and onPanelLoaded
    // runs only once.
    if (layout != nullptr || closing_) {
        return;
    }
    layout = popInPanel(layoutFile_, kPopIn, kPanelHeight);
    // The close is scheduled so that onEnter can finish before the panel starts removing itself.
    if (layout == nullptr) {
        // Nothing to show: the screen under it goes on.
        scheduleOnce([this](float) { close(); }, 0.0f, "noPanel");
        return;
    }
    if (auto* button = eng::seekWidgetByName<eng::Button>(layout, "btnclose")) {
        button->addTouchEventListener(
            [this](eng::Widget* sender, eng::TouchEventType type) { onBtnClose(sender, type); });
    }
    onPanelLoaded();
}

void ClosablePanel::close() {
    if (closing_) {
        return;
    }
    // Set before onClosing, so a subclass that calls close() from there returns at once instead of
    // recursing.
    closing_ = true;
    setKeyboardEnabled(false);
    runAction(eng::RemoveSelf::create());
    onClosing();
}

void ClosablePanel::onBtnClose(eng::Widget*, eng::TouchEventType type) {
    if (type != eng::TouchEventType::Ended) {
        return;
    }
    BrovikGameManage::playSoundEffect("button.mp3");
    close();
}

void ClosablePanel::onKeyReleased(eng::KeyCode key) {
    if (isBackKey(key) || key == eng::KeyCode::Space) {
        close();
    }
}

void ClosablePanel::onTouchEnded(const eng::Touch& touch) {
    if (isOutsidePanel(touch)) {
        close();
    }
}
