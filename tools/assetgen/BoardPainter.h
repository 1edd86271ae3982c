#pragma once

#include "Canvas.h"

namespace assetgen {

// The pictures around and under the board: its tiles, its frame, the tray of the three
// waiting slots and the dimming mask of the overlays.
namespace board {

// Board tile of a cell whose row + column is even (`even`) or odd; two close dark tones.
Canvas tile(bool even);

// "dongri_youxi.png": 720 x 1280, centred on the screen. A frame and glow round the board
// (cells of 82 with cell (0, 0) centred 285 left of the middle and 1003.7 up) and a soft
// light behind the score header above it.
Canvas frame();

// "bottom_pannel.png": centred on the screen, then moved down by 640, so its centre is at
// the bottom edge of the 1280 design height. Its upper half holds the tray with three wells
// round the slots (centred at 230.4 up, 236.98 apart).
Canvas slotTray();

// "blackmask.png": 128 x 128 translucent night black, scaled to the screen behind overlays.
Canvas dimmingMask();

} // namespace board

} // namespace assetgen
