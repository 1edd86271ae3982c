#pragma once

#include "screens/game/GameScreen.h"

// The screen on which a classic game is played.
class BrovikGameLayer : public GameScreen {
public:
    static eng::RefPtr<BrovikGameLayer> create();

    BrovikGameLayer();
    ~BrovikGameLayer() override;

    void saveMatrixData() override;

    // The id of the touch that holds a piece on the classic screen, for the whole process.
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
    int& touchId() override { return curTouchId; }
};
