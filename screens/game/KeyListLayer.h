#pragma once

#include "screens/common/ModalLayer.h"

#include "engine/base/RefPtr.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/TouchEventType.h"

#include <functional>

namespace eng {
class Widget;
}

// The desktop's short list of a game's keys, over the game screen (F1 or "?"). The list is a
// picture, so it reads without a font. Escape, F1, "?", Enter, Space or Backspace close it, as
// do its Close button and a click outside the panel; the key that closes it goes no further.
class KeyListLayer : public ModalLayer {
public:
    // Over the game screen's parts, under its overlays.
    static constexpr int kZ = 450;

    // `onClosed` runs once, when the list starts closing.
    static eng::RefPtr<KeyListLayer> create(std::function<void()> onClosed);
    explicit KeyListLayer(std::function<void()> onClosed);
    ~KeyListLayer() override;

    static bool opensWith(eng::KeyCode key) {
        return key == eng::KeyCode::F1 || key == eng::KeyCode::Question;
    }

    void onEnter() override;
    void onKeyReleased(eng::KeyCode key) override;
    void onTouchEnded(const eng::Touch& touch) override;

    // Closes it: gone on the next frame, so that nothing under it takes the same key.
    void close();
    bool isClosing() const { return closing_; }

private:
    void onBtnClose(eng::Widget* sender, eng::TouchEventType type);

    std::function<void()> onClosed_;
    bool closing_ = false;
};
