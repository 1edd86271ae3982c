/*
 * Sizes itself to the visible area when constructed and forwards key events to virtual handlers
 * through a listener that exists only while wanted.
 */
#include "engine/scene/Layer.h"

#include "engine/director/Director.h"
#include "engine/input/KeyboardListener.h"

namespace eng {

RefPtr<Layer> Layer::create() {
    return makeRef<Layer>();
}

Layer::Layer() {
    setContentSize(Director::getInstance().getVisibleSize());
}

Layer::~Layer() = default;

void Layer::setKeyboardEnabled(bool enabled) {
    // Compares with the actual registration, so enabling works again if the listener was removed
    // elsewhere.
    if (enabled == isKeyboardEnabled()) {
        return;
    }
    if (!enabled) {
        // Must come before the reset, which may drop the last reference to the listener.
        removeEventListener(keyboardListener_.get());
        keyboardListener_.reset();
        return;
    }
    keyboardListener_ = KeyboardListener::create();
    // The call is virtual, so a derived class's override hears the key.
    keyboardListener_->onKeyPressed = [this](KeyCode key) { onKeyPressed(key); };
    keyboardListener_->onKeyReleased = [this](KeyCode key) { onKeyReleased(key); };
    addEventListener(keyboardListener_);
}

bool Layer::isKeyboardEnabled() const {
    return keyboardListener_ && keyboardListener_->isRegistered();
}

void Layer::onKeyPressed(KeyCode) {}

void Layer::onKeyReleased(KeyCode) {}

} // namespace eng
