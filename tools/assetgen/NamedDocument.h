#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace assetgen {

// Keys keep the order they were written in, so the files read top-down like the widget tree
// and the same program always writes the same bytes.
using Json = nlohmann::ordered_json;

// A layout or animation file with the name the game loads it by.
struct NamedDocument {
    std::string name;
    Json json;

    // Two-space indented JSON ending in a newline.
    std::string text() const { return json.dump(2) + "\n"; }
};

} // namespace assetgen
