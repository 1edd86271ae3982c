// UI layout files: any text gives a layout or an error, never an exception or a crash.
#include "engine/ui/LayoutParser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const eng::LayoutParseResult result =
        eng::parseLayout(std::string_view(reinterpret_cast<const char*>(data), size));
    if (result.layout.has_value() == !result.error.empty()) {
        std::abort(); // exactly one of a layout and an error
    }
    return 0;
}
