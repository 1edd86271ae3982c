#pragma once

namespace eng {

class DrawList;

// Marks as hidden every draw whose pixels a later opaque draw (an axis-aligned quad of a
// picture without transparent texels, at full opacity) paints over entirely: a screen-sized
// fill under an opaque background costs nothing. Draws under something translucent, tinted
// with alpha, turned or only partly covered stay. Returns how many were hidden.
int hideOccluded(DrawList& list);

} // namespace eng
