#pragma once

#include "Canvas.h"

#include <string>
#include <string_view>

namespace assetgen {

// A picture with the file or frame name the game knows it by.
struct NamedPicture {
    std::string name;
    Canvas picture;
};

// "<stem><number>.png", e.g. "s3.png".
inline std::string numberedName(std::string_view stem, int number) {
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "literal" + std::string.
    std::string name(stem);
    name += std::to_string(number);
    name += ".png";
    return name;
}

} // namespace assetgen
