#pragma once

#include "NamedPicture.h"

#include <vector>

namespace assetgen {

class TextRenderer;

// Pictures of the game's fixed messages (the save notice's, the start-up error page's), so that
// they are read where the system has no font for the game to draw them with.
namespace messages {

// Every message picture of res/images, drawn with `font` (the plain face the game's own text
// drawing uses): one line, trimmed to the text and a small margin, twice the size the game
// shows it at.
std::vector<NamedPicture> all(const TextRenderer& font);

} // namespace messages

} // namespace assetgen
