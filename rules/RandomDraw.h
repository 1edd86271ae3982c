#pragma once

#include <functional>

namespace rules {

// The source of every random draw of the rules: by default the C library's rand(),
// seeded once at launch, so that a seed gives the same deals and bombs as any other
// faithful build of the game. Tests replace it with a scripted sequence.
using RandomDraw = std::function<int()>;

// A draw from the C library generator.
int cRandDraw();

} // namespace rules
