#pragma once

#include "NamedDocument.h"

#include <vector>

namespace assetgen::layouts {

// The UI layouts of the game's screens: "game", "login" (main menu), "pause", "over" and
// "common_sure" (confirmation dialog), each "<name>.ExportJson". Positions are in design
// units (720 x 1280, y up) and allow for the code that moves widgets afterwards.
std::vector<NamedDocument> all();

} // namespace assetgen::layouts
