#pragma once

#include "screens/game/GameScreen.h"

// The screen on which a bomb game is played: the classic game plus bombs that count down
// with every drop that clears nothing and end the game when one reaches 0. The bomb rules
// run in the game; this screen shows what they did.
class BrovikBombGameLayer : public GameScreen {
public:
    static eng::RefPtr<BrovikBombGameLayer> create();

    BrovikBombGameLayer();
    ~BrovikBombGameLayer() override;

    // The clearing of the drop, then, after a quiet one, its countdown and arming.
    void checkToCrush() override;
    // Shows the countdown of the drop: each bomb's new count, a warning at 3, an explosion
    // (with its sound) at 0 or less; the first explosion of the game starts the shake.
    void notifyBomb();
    // Shows the bomb the drop armed, if any, with its 9.
    void randBomb();
    // The explosion: shakes the screen for 0.4 s; the game over follows on the game's
    // timeline.
    void shakeScreen();

    // The bomb screen's names for the placement operations it shares with the classic one.
    bool bombMatchTileByRowAndCol(BrovikPendingNode* piece, int row, int col) {
        return matchTileByRowAndCol(piece, row, col);
    }
    bool bombCanPlace() { return canPlace(); }
    bool bombMatchTiles() { return matchTiles(); }
    bool bombNoMatchTiles(BrovikPendingNode* piece) { return noMatchTiles(piece); }
    eng::Vec2 bombGetMatchPos() const { return getMatchPos(); }
    void bombMoveToMatch(BrovikPendingNode* piece) { moveToMatch(piece); }

    int getQuietMoveCount() const;

    static int& curTouchId; // a field of ProcessState
    static constexpr int kShakeTag = GameEventView::kShakeTag;

protected:
    rules::GameMode gameMode() const override { return rules::GameMode::Bomb; }
    int& touchId() override { return curTouchId; }
};
