#pragma once

#include "engine/math/Color4B.h"

#include <memory>
#include <string>

namespace eng {

class Texture;

// One line of plain text as a texture, for the few messages the engine must show without any
// picture of the game's (a notice, an error screen). The font is "fonts/notice.ttf" along the
// resource search paths, else the system's DejaVu Sans. nullptr when no font can be opened.
std::shared_ptr<Texture> renderTextTexture(const std::string& text, int pixelHeight,
                                           Color4B colour);

// Closes the fonts opened so far (one per pixel height); the next text opens them again from
// the resource search paths as they are then.
void closeTextFonts();

} // namespace eng
