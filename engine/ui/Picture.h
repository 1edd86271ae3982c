#pragma once

#include "engine/ui/TextureKind.h"

#include <memory>
#include <string>

namespace eng {

struct SpriteFrame;

// The picture a widget shows for `name`: a frame of the sprite-frame cache, or a whole picture
// file through the texture cache. nullptr for an empty name or a picture that is not there.
std::shared_ptr<SpriteFrame> findPicture(const std::string& name, TextureKind kind);

} // namespace eng
