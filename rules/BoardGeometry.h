#pragma once

namespace rules {

// A point in design units (720 x 1280, y up), as the rules see it.
struct PointF {
    float x = 0.0f;
    float y = 0.0f;
};

// Cell pitch of the board and of the pieces.
constexpr int kCellPitch = 82;
constexpr int kHalfPitch = 41;

// Centre of cell (0, 0) for a visible width and the launch's vertical shift:
// (W/2 - 285, offsetY + 1003.7), summed in double and stored as float.
// Example: W = 720, offsetY = 0 gives (75, 1003.7).
PointF boardOrigin(float visibleWidth, float offsetY);

// Centre of a board cell: (origin.x + 82 col, origin.y - 82 row).
PointF getPointByRowCol(PointF origin, int row, int col);

struct RowCol {
    int row = 0;
    int col = 0;
    bool operator==(const RowCol&) const = default;
};

// Board cell under a point; indices may fall outside 0..7. Each cell owns a half-open
// square: column c takes origin.x + 82c - 41 < x <= origin.x + 82c + 41, row r takes
// origin.y - 82r - 41 <= y < origin.y - 82r + 41 (the quotient goes to its ceiling).
RowCol getRowAndColByPoint(PointF origin, PointF p);

} // namespace rules
