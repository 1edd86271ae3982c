#pragma once

#include "Canvas.h"

namespace assetgen {

// "dongri_kaisjiem.jpg": the night-blue backdrop of the menu and the game, 720 x 1440 so
// that it also fills screens 1440 design units high.
Canvas paintBackground();

} // namespace assetgen
