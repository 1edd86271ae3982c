/*
 * Turns option text into checked values; a refusal throws a UsageError that joins the option's
 * name, what is allowed and the quoted input from got().
 */
#include "tools/brovik/common/OptionValue.h"

#include "util/ReadDecimal.h"

#include <cmath>

// Starts with a comma because callers append it directly to their sentence.
std::string got(const std::string& text) {
    return ", got '" + excerpt(text) + "'";
}

double secondsValue(const std::string& option, const std::string& text, int high) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = readDecimal(text.data(), end, value);
    // NaN compares false with both bounds, so the range tests alone would let it through.
    if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value) ||
        value < 0.0 || value > high) {
        throw UsageError(option + " must be a number of seconds from 0 to " + std::to_string(high) +
                         got(text));
    }
    return value;
}

FrameSize frameSizeValue(const std::string& option, const std::string& text) {
    const auto size = parseFrameSize(text);
    if (!size) {
        throw UsageError(option + " must be WxH with each side a whole number from 1 to " +
                         std::to_string(kMaxFrameSide) + " (e.g. 540x960)" + got(text));
    }
    return *size;
}
