#include "rules/BoardGeometry.h"

#include <cmath>

namespace rules {

PointF boardOrigin(float visibleWidth, float offsetY) {
    const double x = static_cast<double>(visibleWidth) / 2.0 - 287.0 + 2.0;
    const double y = static_cast<double>(offsetY) + 896.0 + 106.6 + 1.1;
    return {static_cast<float>(x), static_cast<float>(y)};
}

PointF getPointByRowCol(PointF origin, int row, int col) {
    // x: the multiple in single precision, the sum in double; y: one fused multiply-add.
    const float dx = static_cast<float>(kCellPitch) * static_cast<float>(col);
    const float x =
        static_cast<float>(static_cast<double>(dx) + 0.0 + static_cast<double>(origin.x));
    const float y = std::fma(-static_cast<float>(row), static_cast<float>(kCellPitch), origin.y);
    return {x, y};
}

namespace {

// Points far off the board still give indices outside 0..7, without overflowing an int.
int toIndex(double v) {
    if (!(v > -1.0e6)) {
        return -1000000;
    }
    if (v > 1.0e6) {
        return 1000000;
    }
    return static_cast<int>(v);
}

} // namespace

RowCol getRowAndColByPoint(PointF origin, PointF p) {
    const float dy = origin.y - p.y;
    const float dx = p.x - origin.x;
    const double row = std::ceil((static_cast<double>(dy) - kHalfPitch) / kCellPitch);
    const double col = std::ceil((static_cast<double>(dx) - kHalfPitch) / kCellPitch);
    return {toIndex(row), toIndex(col)};
}

} // namespace rules
