/*
 * Converts a running game's board and waiting pieces to and from the saved records, in memory
 * only; writing the records to the store is left to the caller. The sign of a cell's value carries
 * its state: negative is empty, 0 or more is filled. Pieces are stored as a group and an index,
 * not as pointers, and are looked up in the catalogue again on the way back. Score and quiet-move
 * counter are written here but not restored, so a caller reads those from the record itself.
 */
#include "rules/records/SavedGame.h"

#include "rules/Board.h"
#include "rules/BrovikPendingTile.h"
#include "rules/PendingTileManager.h"
#include "rules/records/PlayerRecords.h"
#include "rules/records/RecordLimits.h"

namespace rules {

void writeClassicGame(PlayerMatrixData& record, const Board& board,
                      std::span<const BrovikPendingTile* const> pieces, int score) {
    for (int i = 0; i < Board::kCellCount; ++i) {
        // hasCell is asked first, so cell(i) is read only where the board has a cell; a missing
        // one is stored as empty.
        const bool filled = board.hasCell(i) && board.cell(i).isFilled;
        record.setCell(i, filled ? board.cell(i).myColor : -1);
    }
    // With fewer than three pieces the identities already in the record stay. A null entry among
    // three is stored as (-1, -1).
    if (pieces.size() > 2) {
        for (int k = 0; k < 3; ++k) {
            const BrovikPendingTile* shape = pieces[static_cast<std::size_t>(k)];
            record.setPiece(k, shape ? shape->tileGroup : -1, shape ? shape->tileIndex : -1);
        }
    }
    if (score > 0) {
        record.setScore(score);
    }
}

void writeBombGame(PlayerBombMatrixData& record, const Board& board,
                   std::span<const BrovikPendingTile* const> pieces, int score,
                   int quietMoveCount) {
    for (int i = 0; i < Board::kCellCount; ++i) {
        // Filled is tested before bomb, so an unfilled cell is stored as empty whatever its bomb
        // flag says.
        if (!board.hasCell(i) || !board.cell(i).isFilled) {
            record.setEmptyCell(i);
        } else if (board.cell(i).isBomb) {
            record.setBombCell(i, board.cell(i).bombCount);
        } else {
            record.setBlockCell(i, board.cell(i).myColor);
        }
    }
    if (pieces.size() > 2) {
        for (int k = 0; k < 3; ++k) {
            const BrovikPendingTile* shape = pieces[static_cast<std::size_t>(k)];
            record.setPiece(k, shape ? shape->tileGroup : -1, shape ? shape->tileIndex : -1);
        }
    }
    record.setQuietMoveCount(quietMoveCount);
    if (score > 0) {
        record.setScore(score);
    }
}

void restoreClassicBoard(const PlayerMatrixData& record, Board& board) {
    for (int i = 0; i < Board::kCellCount; ++i) {
        BoardCell& cell = board.cell(i);
        const int value = record.cell(i);
        cell.setMyColor(value >= 0 ? value : BoardCell::kEmptyColor);
        cell.isFilled = value >= 0;
        cell.isTips = false;
    }
}

void restoreBombBoard(const PlayerBombMatrixData& record, Board& board) {
    for (int i = 0; i < Board::kCellCount; ++i) {
        BoardCell& cell = board.cell(i);
        // Each cell is emptied first, so a negative value needs no further work and the loop can
        // move on.
        cell.setMyColor(BoardCell::kEmptyColor);
        cell.isTips = false;
        cell.isFilled = false;
        const int value = record.cellValue(i);
        if (value < 0) {
            continue;
        }
        // Value and flag are tested together because emptying a cell rewrites only its value: a
        // bomb (12, 1, 5) becomes (-1, 1, 5), and the flag alone would still say bomb.
        if (record.cellIsBomb(i)) {
            cell.changeToBomb();
            // Only the board's copy is clamped: a stored count of 15 shows as 9 and -3 as 0, while
            // the record keeps its number.
            cell.setBombCount(clampBombCount(record.cellBombCount(i)));
        } else {
            cell.setMyColor(value);
        }
        cell.isFilled = true;
    }
}

namespace {

// Shared by both modes, which differ only in how they deal a replacement. The deal callback runs
// just for slots whose lookup gives null, so known pieces come back unchanged.
template <class Record, class Deal>
WaitingShapes restorePieces(const Record& record, PendingTileManager& catalogue, Deal deal) {
    WaitingShapes shapes{};
    for (int slot = 0; slot < 3; ++slot) {
        const BrovikPendingTile* shape =
            catalogue.getTiles(record.pieceGroup(slot), record.pieceIndex(slot));
        shapes[static_cast<std::size_t>(slot)] = shape != nullptr ? shape : deal();
    }
    return shapes;
}

} // namespace

WaitingShapes restoreClassicPieces(const PlayerMatrixData& record, PendingTileManager& catalogue,
                                   int score) {
    return restorePieces(record, catalogue, [&] { return catalogue.randTiles(score); });
}

WaitingShapes restoreBombPieces(const PlayerBombMatrixData& record, PendingTileManager& catalogue,
                                int score) {
    return restorePieces(record, catalogue, [&] { return catalogue.randBombTiles(score); });
}

} // namespace rules
