#pragma once

#include "Canvas.h"

namespace assetgen {

// Pieces for the skeletal animations: the burst of a cleared cell and the bomb.
namespace effects {

Canvas flash();       // 82 x 82 white glowing cell, for the burst
Canvas spark();       // 36 x 36 four-pointed twinkle
Canvas ring();        // 160 x 160 soft shock ring
Canvas shard();       // 24 x 24 small block fragment, white
Canvas glow();        // 128 x 128 round white glow
Canvas bombBody();    // 64 x 64 bomb with fuse; its round body is centred
Canvas fuseSpark();   // 28 x 28 spark at the fuse tip
Canvas warningGlow(); // 96 x 96 red glow behind a bomb about to go off
Canvas explosion();   // 160 x 160 orange burst
Canvas smoke();       // 64 x 64 grey puff

} // namespace effects

} // namespace assetgen
