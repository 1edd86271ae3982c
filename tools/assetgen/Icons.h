#pragma once

#include "Sdf.h"
#include "Vec.h"

namespace assetgen {

enum class Icon {
    Speaker, // speaker with sound waves
    Note,    // two beamed notes
    Pause,
    Home,
    Restart, // circular arrow
    Podium,  // leaderboard
    Star,
    Play,
    Grid, // four blocks: the classic game
    Bomb,
    Crown,
    Plus,
    Check,
    Cross,
};

// The icon's shape filling a square of side `size` centred on `centre`.
Sdf iconShape(Icon icon, Vec centre, float size);

// Speaker alone, without waves (for the muted sound button).
Sdf speakerBody(Vec centre, float size);

} // namespace assetgen
