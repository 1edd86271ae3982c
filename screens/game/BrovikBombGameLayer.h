#pragma once

#include "screens/game/GameScreen.h"

// The screen on which a bomb game is played: the classic game plus bombs that count down
// with every drop that clears nothing and end the game when one reaches 0.
class BrovikBombGameLayer : public GameScreen {
public:
    static eng::RefPtr<BrovikBombGameLayer> create();

    BrovikBombGameLayer();
    ~BrovikBombGameLayer() override;

    void saveMatrixData() override;

    // The game-over test does nothing once the game is locked (an explosion or a game over
    // under way), so an earlier scheduled test can neither unlock it nor end it twice.
    void checkGameOver() override;
    // Counts every bomb down; one at 0 or less explodes.
    void notifyBomb();
    // Arms a bomb on a random filled cell.
    void randBomb();
    // The explosion: locks the game, shakes the screen for 0.4 s, then the game over.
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

    int getQuietMoveCount() const { return quietMoveCount; }

    static int curTouchId;

protected:
    const BrovikPendingTile* dealShape() override;
    int storedBestScore() const override;
    bool hasSavedGame() const override;
    void discardSavedGame() override;
    int savedScore() const override;
    void restoreSavedBoard() override;
    std::array<const BrovikPendingTile*, 3> restoreSavedPieces() override;
    void offerBestScore(int finalScore) override;
    void onQuietPlacement() override;
    void onRestart() override { quietMoveCount = 0; }
    int& touchId() override { return curTouchId; }

private:
    int quietMoveCount = 0;
};
