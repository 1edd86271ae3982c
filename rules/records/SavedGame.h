#pragma once

#include <array>
#include <span>

struct BrovikPendingTile;
class PendingTileManager;

namespace rules {

class Board;
class PlayerMatrixData;
class PlayerBombMatrixData;

// Writing a running game into its record and rebuilding it from there. The records are the
// only place a saved game lives; a screen never reads the store itself.

using WaitingShapes = std::array<const BrovikPendingTile*, 3>;

// Copies the board (colour if filled, else -1), the piece identities (only when three pieces
// wait) and the score (only when above 0) into the classic record.
void writeClassicGame(PlayerMatrixData& record, const Board& board,
                      std::span<const BrovikPendingTile* const> pieces, int score);

// The same for the bomb record: bomb cells as (12, 1, count), blocks and empty cells by
// their value only; the quiet-move counter always.
void writeBombGame(PlayerBombMatrixData& record, const Board& board,
                   std::span<const BrovikPendingTile* const> pieces, int score, int quietMoveCount);

// Shows the stored board on the cells; a value of 0 or more is a filled block. A damaged
// value below -1 is shown as an empty cell.
void restoreClassicBoard(const PlayerMatrixData& record, Board& board);

// Shows the stored bomb board: every cell first empty, then a bomb with its count or a
// block of its colour, both filled.
void restoreBombBoard(const PlayerBombMatrixData& record, Board& board);

// The stored pieces, left slot first, looked up in the catalogue (so they count as the
// newest deals); an identity the catalogue does not know is dealt afresh with the score.
WaitingShapes restoreClassicPieces(const PlayerMatrixData& record, PendingTileManager& catalogue,
                                   int score);
WaitingShapes restoreBombPieces(const PlayerBombMatrixData& record, PendingTileManager& catalogue,
                                int score);

} // namespace rules
