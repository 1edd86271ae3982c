#pragma once

#include "engine/base/RefPtr.h"

#include <string>
#include <vector>

namespace eng {
class Scene;
}

// The assets without which the game cannot be played: the sprite sheet and the layouts of the
// menu and of the game screen. Each one that is missing or cannot be read gives a line naming
// its file ("elements.plist is missing or damaged (/path/res/images/elements.plist)").
std::vector<std::string> unplayableAssets(bool sheetLoaded);

// A plain screen that says the game cannot start and why, one line per problem, drawn with the
// engine's own font (no picture of the game's is needed).
eng::RefPtr<eng::Scene> startupErrorScene(const std::vector<std::string>& problems);
