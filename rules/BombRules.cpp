/*
 * Runs the bomb countdown and the arming of new bombs on the caller's board; the quiet counter
 * also belongs to the caller and is changed through a reference. The combined step counts down
 * first and arms second, so a freshly armed bomb keeps its full count until the next quiet
 * placement. Explosions are counted and reported here, but ending the game is left to the caller.
 */
#include "rules/BombRules.h"

#include "rules/Board.h"

#include <vector>

namespace rules {

int notifyBomb(Board& board, const std::function<void(BoardCell&)>& onExplode) {
    int explosions = 0;
    for (int i = 0; i < Board::kCellCount; ++i) {
        BoardCell& cell = board.cell(i);
        if (!cell.isFilled || !cell.isBomb) {
            continue;
        }
        cell.subBombCount();
        // Not a test for equality: a bomb left on the board at 0 or less is reported again by each
        // later call.
        if (cell.bombCount <= kBombExplosionThreshold) {
            ++explosions;
            if (onExplode) {
                onExplode(cell);
            }
        }
    }
    return explosions;
}

bool hasExplodedBomb(const Board& board) {
    for (int i = 0; i < Board::kCellCount; ++i) {
        const BoardCell& cell = board.cell(i);
        if (cell.isFilled && cell.isBomb && cell.bombCount <= kBombExplosionThreshold) {
            return true;
        }
    }
    return false;
}

BoardCell* randBomb(Board& board, int& quietMoveCount, const RandomDraw& draw) {
    std::vector<BoardCell*> candidates;
    for (int i = 0; i < Board::kCellCount; ++i) {
        if (board.cell(i).isFilled) {
            candidates.push_back(&board.cell(i));
        }
    }
    if (candidates.empty()) {
        // The next quiet placement raises this 4 to 5, a multiple of the period, and so tries
        // again at once.
        quietMoveCount = kQuietCountAfterFailedArming;
        return nullptr;
    }
    quietMoveCount = 0;
    // The draw must not be negative, or the index leaves the list. Example: 7 filled cells and a
    // draw of 23 pick candidate 2.
    BoardCell* cell =
        candidates[static_cast<std::size_t>(draw() % static_cast<int>(candidates.size()))];
    cell->changeToBomb();
    return cell;
}

BoardCell* armOnQuietPlacement(Board& board, int& quietMoveCount, const RandomDraw& draw) {
    ++quietMoveCount;
    if (quietMoveCount % kBombArmingPeriod != 0) {
        return nullptr;
    }
    return randBomb(board, quietMoveCount, draw);
}

int quietPlacementBombStep(Board& board, int& quietMoveCount, const RandomDraw& draw,
                           const std::function<void(BoardCell&)>& onExplode, BoardCell** armed) {
    const int explosions = notifyBomb(board, onExplode);
    BoardCell* cell = armOnQuietPlacement(board, quietMoveCount, draw);
    if (armed != nullptr) {
        *armed = cell;
    }
    return explosions;
}

} // namespace rules
