#pragma once

#include "screens/game/BrovikGameLayer.h"
#include "screens/game/GameScreenDriver.h"

#include <functional>

// The game the frame tests play on a renderer: a classic game whose row 7 lacks its last
// cell, a single block first in the tray to fill it, and a bomb bobbing at (2, 5), so that
// something changes in every frame.
class ScriptedGameDriver : public GameScreenDriver {
protected:
    BrovikGameLayer* openScriptedGame() {
        saveClassicGame({"........", "........", "........", "....#...", "...##...", "#..###..",
                         "##.####.", "#######."},
                        120, {{{0, 0}, {6, 0}, {8, 0}}});
        BrovikGameLayer* screen = show(BrovikGameLayer::create());
        BrovikGameElement* bomb = screen->getElement(2, 5);
        bomb->isFilled = true;
        bomb->changeToBomb();
        return screen;
    }

    // Drags the piece picked up from slot 0 in `steps` even moves from its slot to where it
    // fills row 7, `afterMove` after each move (until a test fails); returns where the
    // finger is, still down.
    eng::Vec2 dragFirstPieceToRowSeven(GameScreen& screen, int steps,
                                       const std::function<void()>& afterMove) {
        BrovikPendingNode* piece = screen.getPendingNodes().at(0);
        const eng::Vec2 from = screen.getSlotCentre(0);
        const eng::Vec2 to = fingerFor(screen, *piece, 7, 7);
        for (int i = 1; i <= steps && !HasFailure(); ++i) {
            input().injectTouchMoved(kFinger, from + (to - from) * (static_cast<float>(i) / steps));
            afterMove();
        }
        return to;
    }
};
