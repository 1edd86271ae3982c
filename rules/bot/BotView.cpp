#include "rules/bot/BotView.h"

#include "rules/BrovikPendingTile.h"
#include "rules/fast/ShapeMasks.h"

namespace rules::bot {

BotView BotView::of(const Board& board, std::span<const BrovikPendingTile* const> waiting,
                    bool bombMode, int quietMoveCount) {
    BotView view;
    view.board = fast::FastBoard::fromBoard(board);
    view.bombMode = bombMode;
    view.quietMoveCount = quietMoveCount;
    for (const BrovikPendingTile* tile : waiting) {
        if (view.pieceCount == static_cast<int>(view.pieces.size())) {
            break;
        }
        // A slot without a shape (a failed deal) holds a piece that can never be placed.
        view.pieces[static_cast<std::size_t>(view.pieceCount++)] =
            tile != nullptr ? &fast::shapeMasks(*tile) : nullptr;
    }
    return view;
}

} // namespace rules::bot
