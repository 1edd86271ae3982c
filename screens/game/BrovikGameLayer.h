#pragma once

#include "screens/game/GameScreen.h"

// The screen on which a classic game is played.
class BrovikGameLayer : public GameScreen {
public:
    static eng::RefPtr<BrovikGameLayer> create();

    BrovikGameLayer();
    ~BrovikGameLayer() override;

    // The id of the touch that holds a piece on the classic screen, for the whole process.
    static int& curTouchId; // a field of ProcessState

protected:
    rules::GameMode gameMode() const override { return rules::GameMode::Classic; }
    int& touchId() override { return curTouchId; }
};
