// The string conversions against the C library where the two must agree: integers and
// decimal reals read the same as strtol/strtoll/strtof read them, integers are written as
// printf writes them and read back to the same value.
#include "util/BrovikStringConverter.h"

#include <climits>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void integers(const std::string& text) {
    constexpr std::int32_t kDefault = -777;
    errno = 0;
    char* end = nullptr;
    const long long c = std::strtoll(text.c_str(), &end, 10);
    const bool read = end != text.c_str() && errno == 0;
    const std::int64_t ours64 = BrovikStringConverter::parseLong(text, kDefault);
    const std::int32_t ours32 = BrovikStringConverter::parseInt(text, kDefault);
    if (!read) {
        if (end == text.c_str()) { // no number at all
            check(ours64 == kDefault && ours32 == kDefault);
        }
        return;
    }
    check(ours64 == c);
    if (c >= INT_MIN && c <= INT_MAX) {
        check(ours32 == static_cast<std::int32_t>(c));
    } else {
        check(ours32 == kDefault);
    }
}

bool plainDecimal(const char* first, const char* last) {
    for (const char* p = first; p != last; ++p) {
        if (std::strchr("0123456789+-.eE", *p) == nullptr) {
            return false;
        }
    }
    return first != last;
}

void reals(const std::string& text) {
    constexpr float kDefault = -0.125f;
    errno = 0;
    char* end = nullptr;
    const float c = std::strtof(text.c_str(), &end);
    if (end == text.c_str() || errno != 0) {
        return; // nothing read, or out of range: the two may differ in what they keep
    }
    const char* start = text.c_str();
    while (*start == ' ' || (*start >= '\t' && *start <= '\r')) {
        ++start;
    }
    if (!plainDecimal(start, end)) {
        return; // hexadecimal, inf, nan: not written by us
    }
    const float ours = BrovikStringConverter::parseReal(text, kDefault);
    check(std::memcmp(&ours, &c, sizeof c) == 0);
}

void written(std::int64_t value) {
    char expected[32];
    const auto v32 = static_cast<std::int32_t>(value);
    std::snprintf(expected, sizeof expected, "%d", v32);
    check(BrovikStringConverter::toString(v32) == expected);
    check(BrovikStringConverter::parseInt(expected, 0) == v32);
    std::snprintf(expected, sizeof expected, "%lld", static_cast<long long>(value));
    check(BrovikStringConverter::toString(value) == expected);
    check(BrovikStringConverter::parseLong(expected, 0) == value);
    const auto u64 = static_cast<std::uint64_t>(value);
    std::snprintf(expected, sizeof expected, "%llu", static_cast<unsigned long long>(u64));
    check(BrovikStringConverter::toString(u64) == expected);
    check(BrovikStringConverter::parseUnsignedLong(expected, 0) == u64);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    integers(text);
    reals(text);
    std::int64_t value = 0;
    std::memcpy(&value, data, std::min(size, sizeof value));
    written(value);
    // The readers that never fail: whatever the text, no crash.
    (void)BrovikStringConverter::parseRect(text);
    (void)BrovikStringConverter::parseColor3B(text);
    std::vector<std::uint32_t> values;
    BrovikStringConverter::parseVector(text, values);
    BrovikStringConverter::parseVectorForColon(text, values);
    return 0;
}
