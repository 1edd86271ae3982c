/*
 * Splits a typed size at its first x and accepts it only if each half is a number in range with
 * nothing left over.
 */
#include "tools/brovik/common/FrameSize.h"

#include <charconv>

std::optional<FrameSize> parseFrameSize(const std::string& text) {
    const auto x = text.find('x');
    if (x == std::string::npos) {
        return std::nullopt;
    }
    FrameSize size;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    auto [wEnd, wErr] = std::from_chars(begin, begin + x, size.width);
    auto [hEnd, hErr] = std::from_chars(begin + x + 1, end, size.height);
    // Each parse must stop exactly at its bound: "540x960px" stops at the p, "1x2x3" at the second
    // x.
    if (wErr != std::errc() || hErr != std::errc() || wEnd != begin + x || hEnd != end) {
        return std::nullopt;
    }
    // from_chars accepts a minus sign, so "-5x10" gets this far.
    if (size.width <= 0 || size.height <= 0 || size.width > kMaxFrameSide ||
        size.height > kMaxFrameSide) {
        return std::nullopt;
    }
    return size;
}
