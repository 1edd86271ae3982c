#pragma once

#include "screens/common/ModalLayer.h"

#include "engine/input/KeyCode.h"
#include "engine/ui/TouchEventType.h"

#include <string>

namespace eng {
class Widget;
}

// A modal panel that only shows something (the local leaderboard, the key list): its layout
// pops in over the dimmed screen, and its Close button ("btnclose"), a click outside the panel,
// Escape, Enter, Backspace or Space close it. It is gone on the next frame, so that the key
// that closed it reaches nothing under it. A panel whose layout cannot be read closes at once.
class ClosablePanel : public ModalLayer {
public:
    ~ClosablePanel() override;

    void onEnter() override;
    void onKeyReleased(eng::KeyCode key) override;
    void onTouchEnded(const eng::Touch& touch) override;

    void close();
    bool isClosing() const { return closing_; }

protected:
    explicit ClosablePanel(std::string layoutFile);

    // After the panel has been loaded, once: what the panel adds to it.
    virtual void onPanelLoaded() {}
    // When it starts closing, once.
    virtual void onClosing() {}

private:
    void onBtnClose(eng::Widget* sender, eng::TouchEventType type);

    std::string layoutFile_;
    bool closing_ = false;
};
