#pragma once

#include "tools/brovik/common/Excerpt.h"
#include "tools/brovik/common/FrameSize.h"

#include <charconv>
#include <optional>
#include <stdexcept>
#include <string>

// A value on the command line that is not one of those allowed; the message names them.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The end of a usage message: the value given, quoted as far as it is printable.
std::string got(const std::string& text);

// `text` as a whole number (all of it, in range of the type), or nothing.
template <typename Number>
std::optional<Number> parseWholeNumber(const std::string& text) {
    Number value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

// `text` as a whole number from `low` to `high`, else a UsageError naming `option`.
template <typename Number>
Number wholeNumber(const std::string& option, const std::string& text, Number low, Number high) {
    const auto value = parseWholeNumber<Number>(text);
    if (!value || *value < low || *value > high) {
        throw UsageError(option + " must be a whole number from " + std::to_string(low) + " to " +
                         std::to_string(high) + got(text));
    }
    return *value;
}

// `text` as a number of seconds from 0 to `high` (a whole number of seconds), else a UsageError.
double secondsValue(const std::string& option, const std::string& text, int high);

// `text` as WxH (FrameSize.h), else a UsageError naming `option`.
FrameSize frameSizeValue(const std::string& option, const std::string& text);
