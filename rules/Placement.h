#pragma once

#include "rules/BoardGeometry.h"

namespace rules {

class Board;

// Opacity of a previewed cell's colour (a filled cell shows at 255).
inline constexpr int kPreviewOpacity = 160;
struct PiecePlacement;

// The fit test: can the piece lie with its anchor block on board cell (row, col), both in
// 0..7? Marks (isTips) every free cell it covers on the way and returns at the first
// failure, so marks may stay behind after false: callers clear them (resetTipsTiles) first.
// Example: the horizontal bar of four (grid row 1, columns 1..4) with its anchor on (7, 0)
// fits when row 7 is free in columns 0..3; its empty grid rows below are never tested.
bool matchTileByRowAndCol(Board& board, const PiecePlacement& piece, int row, int col);

// Clears every mark and preview colour; filled cells are left alone.
void resetTipsTiles(Board& board);

// Shows the preview of a piece of colour `color` on every marked cell, at opacity 160.
void showTipsTiles(Board& board, int color);

// The hover test while a piece is dragged, given the board cell under its anchor block.
// Skipped (false, nothing changes) while the cell equals lastHoverCell, so the preview is
// computed once per cell entered. On a fit, records the cell in the piece and previews it.
bool matchTiles(Board& board, PiecePlacement& piece, RowCol cell, RowCol& lastHoverCell);

// The drop test when the finger is lifted: the hover test without the skip and without
// touching lastHoverCell.
bool canPlace(Board& board, PiecePlacement& piece, RowCol cell);

// Completes a drop decided by canPlace: with placed = true every marked cell gets the
// piece's colour, fades in and becomes filled; in either case every mark is cleared.
void commitPlacement(Board& board, int color, bool placed);

} // namespace rules
