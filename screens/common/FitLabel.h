#pragma once

namespace eng {
class Node;
} // namespace eng

// Scales `label` down so that it is at most `room` units wide, never above `designScale`:
// called each time its text changes, so a long number shrinks to fit its plate.
void fitLabelWidth(eng::Node& label, float designScale, float room);
