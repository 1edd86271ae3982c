#pragma once

#include "engine/base/RefPtr.h"
#include "engine/input/EventListener.h"
#include "engine/input/KeyCode.h"

#include <functional>

namespace eng {

// Key presses and releases. Every enabled keyboard listener hears every key, topmost first.
class KeyboardListener : public EventListener {
public:
    static RefPtr<KeyboardListener> create() { return makeRef<KeyboardListener>(); }
    KeyboardListener() : EventListener(Kind::Keyboard) {}

    std::function<void(KeyCode)> onKeyPressed;
    std::function<void(KeyCode)> onKeyReleased;
};

} // namespace eng
