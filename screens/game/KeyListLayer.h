#pragma once

#include "screens/common/ClosablePanel.h"

#include "engine/base/RefPtr.h"
#include "engine/input/KeyCode.h"

#include <functional>

// The desktop's short list of a game's keys, over the game screen (F1 or "?"). The list is a
// picture, so it reads without a font. F1 and "?" close it too, besides what closes any such
// panel (Escape, Enter, Space, Backspace, its Close button, a click outside it).
class KeyListLayer : public ClosablePanel {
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

    void onKeyReleased(eng::KeyCode key) override;

protected:
    void onClosing() override;

private:
    std::function<void()> onClosed_;
};
