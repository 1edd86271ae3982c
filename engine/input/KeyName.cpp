/*
 * Lowers the name's case, looks it up in a table of words, and then works out single digits and
 * letters from their distance to '0' or 'a'.
 */
#include "engine/input/KeyName.h"

#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace eng {

std::optional<KeyCode> keyNamed(std::string_view name) {
    std::string lower;
    for (const char c : name) {
        // std::tolower is undefined for negative values, which a plain char can hold for non-ASCII
        // bytes; hence the unsigned char.
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    static const std::array<std::pair<std::string_view, KeyCode>, 13> named = {{
        {"escape", KeyCode::Escape},
        {"enter", KeyCode::Return},
        {"return", KeyCode::Return},
        {"space", KeyCode::Space},
        {"tab", KeyCode::Tab},
        {"backspace", KeyCode::Backspace},
        {"left", KeyCode::Left},
        {"right", KeyCode::Right},
        {"up", KeyCode::Up},
        {"down", KeyCode::Down},
        {"menu", KeyCode::Menu},
        {"f1", KeyCode::F1},
        {"?", KeyCode::Question},
    }};
    for (const auto& [text, key] : named) {
        if (lower == text) {
            return key;
        }
    }
    // Relies on the digit codes following Num0 in order: "7" gives Num0 + 7. The letters do the
    // same from A, so "C" becomes "c" and gives A + 2.
    if (lower.size() == 1 && lower[0] >= '0' && lower[0] <= '9') {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Num0) + (lower[0] - '0'));
    }
    if (lower.size() == 1 && lower[0] >= 'a' && lower[0] <= 'z') {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (lower[0] - 'a'));
    }
    return std::nullopt;
}

} // namespace eng
