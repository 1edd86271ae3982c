#pragma once

#include "engine/base/RefPtr.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Node.h"

namespace eng {

class KeyboardListener;

// A full-screen node (the visible size, lower-left corner at its position) that screens and
// overlays derive from. It can hear keys: setKeyboardEnabled(true) routes them to
// onKeyPressed and onKeyReleased.
class Layer : public Node {
public:
    static RefPtr<Layer> create();
    Layer();
    ~Layer() override;

    // Off removes the key listener, so a key already being delivered is not heard either.
    void setKeyboardEnabled(bool enabled);
    bool isKeyboardEnabled() const;

    virtual void onKeyPressed(KeyCode key);
    virtual void onKeyReleased(KeyCode key);

private:
    RefPtr<KeyboardListener> keyboardListener_;
};

} // namespace eng
