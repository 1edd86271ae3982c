#pragma once

#include "screens/common/ModalLayer.h"

#include "engine/base/RefPtr.h"
#include "engine/ui/TouchEventType.h"

#include <functional>
#include <string>

namespace eng {
class Widget;
}

// What the pause and the game-over overlays share: laid over a running game screen, they
// dim it, take every touch, pop in their panel and offer three buttons (close, restart,
// home). The game screen's own updates and actions go on underneath.
class GameOverlay : public ModalLayer {
public:
    ~GameOverlay() override;

    // Runs the base step, then InitMenu.
    void onEnter() override;

    // Mask, touch barrier, then LoadLayout.
    void InitMenu();
    // Loads the panel once: pop-in, position, the three buttons, then whatever the overlay
    // adds (onLayoutLoaded). An overlay whose layout file is missing removes itself on the
    // next frame rather than block the game under its mask.
    void LoadLayout();

    virtual void onBtnClose(eng::Widget* sender, eng::TouchEventType type) = 0;
    virtual void onBtnRestart(eng::Widget* sender, eng::TouchEventType type) = 0;
    // Home: the button sound, then a cross-fade to a new main menu.
    void onBtnLeaveGame(eng::Widget* sender, eng::TouchEventType type);

    // How to restart the game this overlay covers; navigation, which lays the overlay over
    // its screen, says.
    void setRestartCovered(std::function<void()> restart) { restartCovered_ = std::move(restart); }

protected:
    explicit GameOverlay(std::string layoutFile);

    virtual void onLayoutLoaded() {}

    // Restarts the game screen this overlay lies on (if it is the screen of the running
    // mode: navigation's restart sees to that).
    void restartGameScreen();

private:
    std::string layoutFile_;
    std::function<void()> restartCovered_;
};

// The base of each kind of game overlay: its create() makes one, ready to be laid over a screen.
template <class Overlay>
class GameOverlayOf : public GameOverlay {
public:
    static eng::RefPtr<Overlay> create() { return eng::makeRef<Overlay>(); }

protected:
    using GameOverlay::GameOverlay;
};
