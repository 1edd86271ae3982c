#pragma once

#include "engine/input/KeyCode.h"

#include <optional>
#include <string_view>

namespace eng {

// Keys by name, for scripts and help texts: "escape", "enter", "space", "tab", "backspace",
// "left", "right", "up", "down", "menu", "f1", "?", the digits "0" to "9" and the letters "a"
// to "z" (either case). Nothing for any other name.
std::optional<KeyCode> keyNamed(std::string_view name);

} // namespace eng
