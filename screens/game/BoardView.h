#pragma once

#include "rules/Board.h"
#include "rules/BoardGeometry.h"
#include "rules/bot/Hint.h"
#include "rules/game/DropResult.h"
#include "screens/game/ScreenPart.h"
#include "screens/sprites/BrovikGameElement.h"

#include "engine/math/Vec2.h"

#include <array>
#include <vector>

class BrovikPendingNode;

// The board of a game screen: its 64 cell sprites, laid out on the board's pitch from the
// board origin, and everything shown on them: the game's board, the drop preview, the
// blocks a drop put down, the clear effects, the bombs and the hint. The cells are children
// of the screen (the host), so that they sort with the pieces and effects around them.
class BoardView : public ScreenPart {
public:
    static constexpr int kCellZ = BrovikGameElement::kCellZOrder;
    static constexpr int kEffectZ = 1000;

    explicit BoardView(eng::Node& host) : ScreenPart(host) {}

    // Centre of cell (0, 0), from which every cell is placed.
    void setOrigin(eng::Vec2 origin) { boardOrigin = origin; }
    eng::Vec2 origin() const { return boardOrigin; }

    // Screen point of a cell's centre, and the cell under a point (may lie off the board).
    eng::Vec2 getPointByRowCol(int row, int col) const;
    rules::RowCol cellAt(eng::Vec2 point) const;
    // The cell under a piece's anchor block, or (-1, -1) for a piece without blocks.
    rules::RowCol anchorCell(const BrovikPendingNode* piece) const;

    // Fresh empty cells for a new or resumed game, and their removal.
    void createCells();
    void removeCells();

    // Shows a board on the cells: blocks and bombs, nothing marked.
    void showBoard(const rules::Board& from);
    // Brings the cells' preview marks and colours in line with a board.
    void showPreview(const rules::Board& from);
    // Shows the blocks a drop put down (with their fade-in), after the preview.
    void showCommit(const rules::DropResult& drop, const rules::Board& from);
    // Empties cleared cells, each with its clear effect.
    void showCleared(const std::vector<BrovikGameElement*>& cells);
    // Each counted bomb's new count (the cell warns at 3, explodes at 0 or less).
    void showBombCounts(const std::vector<rules::BombTick>& ticks);
    // A freshly armed bomb at 9.
    void showArmed(int index);
    // The hint's cells drawn like the drop preview.
    void showHint(const rules::bot::Hint& hint);

    BrovikGameElement* element(int index) const {
        return gridElements[static_cast<std::size_t>(index)];
    }
    BrovikGameElement* element(int row, int col) const {
        return element(row * rules::Board::kSize + col);
    }
    // The cell sprites, as a board the rules can walk.
    rules::Board& cells() { return board; }

private:
    // Shows a colour on an empty cell at the preview's opacity.
    static void showPreviewColour(BrovikGameElement& cell, int color);

    eng::Vec2 boardOrigin;
    std::array<BrovikGameElement*, rules::Board::kCellCount> gridElements{};
    rules::Board board;
};
