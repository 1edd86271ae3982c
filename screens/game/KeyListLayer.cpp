/*
 * Shows a panel that its opening keys also close, and tells its creator through a callback when
 * closing starts.
 */
#include "screens/game/KeyListLayer.h"

eng::RefPtr<KeyListLayer> KeyListLayer::create(std::function<void()> onClosed) {
    return eng::makeRef<KeyListLayer>(std::move(onClosed));
}

KeyListLayer::KeyListLayer(std::function<void()> onClosed)
    : ClosablePanel("keys.ExportJson"), onClosed_(std::move(onClosed)) {}

KeyListLayer::~KeyListLayer() = default;

void KeyListLayer::onKeyReleased(eng::KeyCode key) {
    if (opensWith(key)) {
        close();
    } else {
        ClosablePanel::onKeyReleased(key);
    }
}

void KeyListLayer::onClosing() {
    if (onClosed_) {
        const auto closed = std::move(onClosed_);
        // A moved-from std::function has an unspecified state, so the explicit null ensures a
        // single call.
        onClosed_ = nullptr;
        closed();
    }
}
