#pragma once

namespace eng {
class Node;
}

// Adds the night-sky background picture of the menu and the game screens at z-order 0,
// centred on the visible area and stretched to cover it, now and after every resize.
void addScreenBackground(eng::Node& parent);
