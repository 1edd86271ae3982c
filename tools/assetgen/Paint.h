#pragma once

#include "Rgba.h"
#include "Vec.h"

#include <functional>

namespace assetgen {

// The colour to put at a point of a picture; a mask says how much of it goes there.
using Paint = std::function<Rgba(Vec)>;

Paint solid(Rgba colour);
// From `c0` at `p0` to `c1` at `p1`, constant beyond both ends.
Paint linear(Vec p0, Rgba c0, Vec p1, Rgba c1);
// Top-to-bottom gradient between two rows.
Paint vertical(float y0, Rgba c0, float y1, Rgba c1);
// From `inner` at the centre to `outer` at `radius` and beyond; (rx, ry) stretch it.
Paint radial(Vec centre, float rx, float ry, Rgba inner, Rgba outer);

} // namespace assetgen
