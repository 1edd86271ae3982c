/*
 * Fits a window into the room a display leaves inside the window's borders: if either side is too
 * long, one factor shrinks both, and the result is centred in that room.
 */
#include "engine/app/WindowPlacement.h"

#include <algorithm>
#include <cmath>

namespace eng {

PixelRect placeWindow(int width, int height, PixelRect usable, WindowBorders borders) {
    PixelRect placed{usable.x, usable.y, std::max(width, 1), std::max(height, 1)};
    const int roomW = usable.width - borders.left - borders.right;
    const int roomH = usable.height - borders.top - borders.bottom;
    if (roomW <= 0 || roomH <= 0) {
        return placed;
    }
    if (placed.width > roomW || placed.height > roomH) {
        // The tighter side decides: 540 x 960 in a room of 1000 x 480 gets min(1.85, 0.5) = 0.5
        // and becomes 270 x 480.
        const double scale = std::min(static_cast<double>(roomW) / placed.width,
                                      static_cast<double>(roomH) / placed.height);
        // Rounded down, so the scaled window never ends up a pixel too large.
        placed.width = std::clamp(static_cast<int>(std::floor(placed.width * scale)), 1, roomW);
        placed.height = std::clamp(static_cast<int>(std::floor(placed.height * scale)), 1, roomH);
    }
    placed.x = usable.x + borders.left + (roomW - placed.width) / 2;
    placed.y = usable.y + borders.top + (roomH - placed.height) / 2;
    return placed;
}

} // namespace eng
