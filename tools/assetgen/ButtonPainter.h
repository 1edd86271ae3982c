#pragma once

#include "Canvas.h"
#include "Icons.h"
#include "Rgba.h"

#include <optional>
#include <string>

namespace assetgen {

class TextRenderer;

// Button pictures: raised, rounded, with a white icon and/or a short bold label.
namespace buttons {

// A round button `size` pixels across with `icon` on it. A crossed-out button shows a muted
// body and a slash through the icon (sound or music switched off).
Canvas round(int size, Rgba base, Icon icon, bool crossedOut = false);

// A pill-shaped button with a label and, if given, an icon left of it.
Canvas wide(const TextRenderer& fonts, int width, int height, Rgba base, const std::string& label,
            std::optional<Icon> icon = std::nullopt);

// The same picture as a pressed button: darker.
Canvas pressed(const Canvas& normal);

} // namespace buttons

} // namespace assetgen
