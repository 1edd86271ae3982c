#include "screens/game/KeyListLayer.h"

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

eng::RefPtr<KeyListLayer> KeyListLayer::create(std::function<void()> onClosed) {
    return eng::makeRef<KeyListLayer>(std::move(onClosed));
}

KeyListLayer::KeyListLayer(std::function<void()> onClosed) : onClosed_(std::move(onClosed)) {}

KeyListLayer::~KeyListLayer() = default;

void KeyListLayer::onEnter() {
    ModalLayer::onEnter();
    dimAndTakeTouches();
    setKeyboardEnabled(true);
    if (layout != nullptr) {
        return;
    }
    layout = popInPanel("keys.ExportJson", kPopIn, kPanelHeight);
    if (layout == nullptr) {
        // Without its picture there is nothing to read: the game goes on.
        scheduleOnce([this](float) { close(); }, 0.0f, "noPanel");
        return;
    }
    if (auto* button = eng::seekWidgetByName<eng::Button>(layout, "btnclose")) {
        button->addTouchEventListener(
            [this](eng::Widget* sender, eng::TouchEventType type) { onBtnClose(sender, type); });
    }
}

void KeyListLayer::close() {
    if (closing_) {
        return;
    }
    closing_ = true;
    setKeyboardEnabled(false);
    runAction(eng::RemoveSelf::create());
    if (onClosed_) {
        const auto closed = std::move(onClosed_);
        onClosed_ = nullptr;
        closed();
    }
}

void KeyListLayer::onBtnClose(eng::Widget*, eng::TouchEventType type) {
    if (type != eng::TouchEventType::Ended) {
        return;
    }
    BrovikGameManage::playSoundEffect("button.mp3");
    close();
}

void KeyListLayer::onKeyReleased(eng::KeyCode key) {
    if (opensWith(key) || isBackKey(key) || key == eng::KeyCode::Space) {
        close();
    }
}

void KeyListLayer::onTouchEnded(const eng::Touch& touch) {
    // A click outside the panel closes it too.
    if (isOutsidePanel(touch)) {
        close();
    }
}
