#pragma once

#include "engine/base/RefPtr.h"
#include "engine/ui/LayoutDesc.h"

#include <string>
#include <string_view>

namespace eng {

class Widget;

// Builds widget trees from layout files (the JSON format of res/README.md). Pictures come from
// the sprite-frame cache or the texture cache as the file says; a missing picture shows
// nothing. Problems are logged; what was ignored is listed by parseLayout.
class LayoutReader {
public:
    // The root widget of a file found along the resource search paths; null if the file is
    // missing or not a layout.
    [[nodiscard]] static RefPtr<Widget> createFromFile(const std::string& fileName);
    // The same from the text of a layout file; null if it is not a layout.
    [[nodiscard]] static RefPtr<Widget> createFromString(std::string_view text);
    // The widget tree of a layout already read; never fails.
    static RefPtr<Widget> build(const LayoutDesc& layout);
};

} // namespace eng
