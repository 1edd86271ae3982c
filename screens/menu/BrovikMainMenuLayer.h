#pragma once

#include "engine/base/RefPtr.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/TouchEventType.h"

namespace eng {
class Scene;
class Widget;
} // namespace eng

// The main menu: the first screen after launch and the one every home button returns to.
// Starts a classic or a bomb game, switches sound effects and music, opens the leaderboards;
// the back key asks whether to quit. The first menu of a process requests the banner ad.
class BrovikMainMenuLayer : public eng::LayerColor {
public:
    static constexpr int kSceneTag = 50;
    static constexpr int kLayoutZ = 40;
    static constexpr int kQuitDialogZ = 350;

    // Null if the menu cannot be built.
    static eng::RefPtr<BrovikMainMenuLayer> create();
    // A new scene holding a new menu (z-order 0, tag 50).
    static eng::RefPtr<eng::Scene> createScene();

    BrovikMainMenuLayer();
    ~BrovikMainMenuLayer() override;

    // Builds the menu; false only if the colour layer cannot be set up.
    bool init();

    // Button handlers; each acts when the touch ends on its button.
    void enterBtnPlayGame(eng::Widget* sender, eng::TouchEventType type);
    void enterBtnPlayBombGame(eng::Widget* sender, eng::TouchEventType type);
    void onBtnSound(eng::Widget* sender, eng::TouchEventType type);
    void onBtnMusic(eng::Widget* sender, eng::TouchEventType type);
    void onBtnLeaderBoard(eng::Widget* sender, eng::TouchEventType type);
    // The store page; its button is hidden, so players do not reach it.
    void onBtnRate(eng::Widget* sender, eng::TouchEventType type);

    // The quit dialog's answers: end the main loop, or listen to the back key again.
    void onQuitYes(eng::Widget* sender, eng::TouchEventType type);
    void onQuitNo(eng::Widget* sender, eng::TouchEventType type);

    // The back key (Escape, Backspace, Return) opens the quit dialog and turns keys off
    // while it is open.
    void onKeyReleased(eng::KeyCode key) override;

    eng::Widget* getLayout() const { return layout; }

private:
    void wireWidgets(float visibleWidth);
    void openQuitDialog();

    eng::Widget* layout = nullptr;
};
