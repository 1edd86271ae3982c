#pragma once

#include "NamedDocument.h"

#include <vector>

namespace assetgen::animations {

// The skeletal animations, each "<name>.ExportJson" defining the armature of that name:
// "brovikxiaochu" (the burst of a cleared cell) and "bombtexiao" (the bomb: armed, warning,
// explosion). They show frames of the sprite sheet "elements.plist".
std::vector<NamedDocument> all();

} // namespace assetgen::animations
