#pragma once

#include "NamedPicture.h"

#include <vector>

namespace assetgen {

class TextRenderer;

// Every picture the game uses, by name.
namespace catalogue {

// The picture files of res/images besides the background JPEG and the sprite sheet.
std::vector<NamedPicture> pictureFiles(const TextRenderer& fonts);

// The frames of the sprite sheet "elements.plist".
std::vector<NamedPicture> sheetFrames(const TextRenderer& fonts);

} // namespace catalogue

} // namespace assetgen
