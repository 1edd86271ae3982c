/*
 * Checks readDecimal through its three results: the pointer past the number, the error code and
 * the value. A shared table of texts drives both the float and double checks and, where the
 * library offers it, a comparison with std::from_chars. Separate tests cover the end of the range,
 * rounding, infinity and NaN, and overflow.
 */
#include "util/ReadDecimal.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace {

struct ReadCase {
    // Where consumed is 0 the value is not read by expectCase, which expects the output to stay as
    // it was.
    std::string text;
    std::size_t consumed; // 0: no number here
    double value;
};

// Finite numbers, with how much of the text is the number.
const ReadCase kCases[] = {
    {"2.5", 3, 2.5},  {"-0.125x", 6, -0.125}, {"1e3", 3, 1000.0}, {"1E-2,", 4, 0.01},
    {"1e", 1, 1.0}, // an exponent without digits is not part of the number
    {"1e+", 1, 1.0},  {"7.", 2, 7.0},         {".5", 2, 0.5},     {"00012", 5, 12.0},
    {"1,5", 1, 1.0},  // the comma is never a decimal point
    {"0x10", 1, 0.0}, // no hexadecimal
    {"-0", 2, -0.0},  {"+1", 0, 0.0},         {" 1", 0, 0.0},     {"-", 0, 0.0},
    {".", 0, 0.0},    {"e5", 0, 0.0},         {"", 0, 0.0},       {"abc", 0, 0.0},
};

template <typename T>
void expectCase(const ReadCase& c) {
    SCOPED_TRACE("'" + c.text + "'");
    const char* first = c.text.data();
    // No table entry is -99, so a write on a failed read would show up.
    T value = T(-99);
    const auto [ptr, ec] = readDecimal(first, first + c.text.size(), value);
    if (c.consumed == 0) {
        EXPECT_EQ(ec, std::errc::invalid_argument);
        EXPECT_EQ(ptr, first);
        EXPECT_EQ(value, T(-99));
        return;
    }
    EXPECT_EQ(ec, std::errc());
    EXPECT_EQ(ptr - first, static_cast<std::ptrdiff_t>(c.consumed));
    EXPECT_EQ(value, static_cast<T>(c.value));
    // -0.0 == 0.0 holds, so the comparison above cannot tell them apart; only the sign bit proves
    // that "-0" kept its minus.
    EXPECT_EQ(std::signbit(value), std::signbit(c.value));
}

TEST(ReadDecimalTest, ReadsThePlainDecimalPrefix) {
    for (const auto& c : kCases) {
        expectCase<float>(c);
        expectCase<double>(c);
    }
}

TEST(ReadDecimalTest, ReadsOnlyInsideTheRange) {
    const std::string text = "12345";
    double value = 0.0;
    // More digits follow the end of the range, so reading on to a non-digit would give 12345
    // instead of 12.
    const auto [ptr, ec] = readDecimal(text.data(), text.data() + 2, value);
    EXPECT_EQ(ec, std::errc());
    EXPECT_EQ(ptr, text.data() + 2);
    EXPECT_EQ(value, 12.0);
}

TEST(ReadDecimalTest, RoundsToNearest) {
    float f = 0.0f;
    const std::string tenth = "0.1";
    readDecimal(tenth.data(), tenth.data() + tenth.size(), f);
    EXPECT_EQ(f, 0.1f); // straight to float, not through double
    double d = 0.0;
    const std::string max = "1.7976931348623157e308";
    readDecimal(max.data(), max.data() + max.size(), d);
    EXPECT_EQ(d, std::numeric_limits<double>::max());
}

TEST(ReadDecimalTest, InfinityAndNanInAnyCase) {
    for (const std::string text : {"inf", "INF", "-Infinity", "nan", "NaNx"}) {
        SCOPED_TRACE(text);
        double value = 0.0;
        const auto [ptr, ec] = readDecimal(text.data(), text.data() + text.size(), value);
        EXPECT_EQ(ec, std::errc());
        // This accepts infinity or NaN of either sign; NaN could not be checked with EXPECT_EQ
        // because it never equals itself.
        EXPECT_FALSE(std::isfinite(value));
        EXPECT_EQ(ptr, text.data() + (text == "NaNx" ? 3 : text.size()));
    }
}

TEST(ReadDecimalTest, OutOfRangeLeavesTheValue) {
    // The largest float is about 3.4e38, so both texts overflow float although a double could hold
    // them.
    for (const std::string text : {"1e50", "-1e39"}) {
        SCOPED_TRACE(text);
        float value = 3.0f;
        const auto [ptr, ec] = readDecimal(text.data(), text.data() + text.size(), value);
        EXPECT_EQ(ec, std::errc::result_out_of_range);
        // Unlike invalid input, which leaves the pointer at the start, an overflowing number is
        // still consumed whole.
        EXPECT_EQ(ptr, text.data() + text.size());
        EXPECT_EQ(value, 3.0f);
    }
    double d = 3.0;
    const std::string huge = "1e400";
    EXPECT_EQ(readDecimal(huge.data(), huge.data() + huge.size(), d).ec,
              std::errc::result_out_of_range);
    EXPECT_EQ(d, 3.0);
}

#if defined(__cpp_lib_to_chars)
// Where the C++ library has std::from_chars for floating point, both agree.
TEST(ReadDecimalTest, AgreesWithFromChars) {
    for (const auto& c : kCases) {
        SCOPED_TRACE("'" + c.text + "'");
        const char* first = c.text.data();
        const char* last = first + c.text.size();
        // Equal starting values let the last comparison hold for texts such as "abc", where
        // neither call stores a number.
        double mine = -1.0;
        double theirs = -1.0;
        const auto a = readDecimal(first, last, mine);
        const auto b = std::from_chars(first, last, theirs);
        EXPECT_EQ(a.ptr, b.ptr);
        EXPECT_EQ(a.ec, b.ec);
        EXPECT_EQ(mine, theirs);
    }
}
#endif

} // namespace
