#pragma once

#include "engine/ui/LayoutDesc.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// What reading a layout file's text gave: the layout, or why there is none, and the parts
// that were ignored or replaced by defaults on the way (each prefixed with the path of the
// widget by names, e.g. "root/middle/btnplay").
struct LayoutParseResult {
    std::optional<LayoutDesc> layout;
    std::string error;
    std::vector<std::string> warnings;
};

// Widgets nested deeper than this are dropped (with a warning), which bounds the recursion of
// everything that walks the tree afterwards.
inline constexpr int kMaxLayoutDepth = 32;

// Reads the JSON layout format of res/README.md. Text that is not JSON, a top level that is not
// an object, an unknown "version" or a missing "root" object give no layout. Inside the tree
// the reading is forgiving: an unknown kind becomes a plain widget, a value of the wrong type
// or out of range keeps the default, an unknown key or a child that is not an object is
// skipped; each of these adds a warning.
[[nodiscard]] LayoutParseResult parseLayout(std::string_view text);

} // namespace eng
