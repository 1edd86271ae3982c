/*
 * Pins down the text format of BrovikStringConverter in both directions, mostly through tables of
 * input and expected result. The toString() tests fix padding, flags, precision and digit counts,
 * and the parse tests fix what happens to trailing text, overflow and unreadable input. Scalar
 * parsers return the caller's default on failure, while the geometry and colour parsers leave
 * unread fields at zero. The last test repeats a selection under a locale with a decimal comma,
 * where the results must not change.
 */
#include "util/BrovikStringConverter.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <ios>
#include <limits>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Conv = BrovikStringConverter;

// The standard leaves the type of fmtflags to the library, so the cast gives the plain 32-bit form
// in which the tables store flags.
constexpr std::uint32_t flag(std::ios_base::fmtflags f) {
    return static_cast<std::uint32_t>(f);
}

// T decides which toString() overload a row reaches, because the value is passed on with exactly
// this type.
template <typename T>
struct ToStringCase {
    T value;
    std::uint16_t width;
    char fill;
    std::uint32_t flags;
    std::string expected;
};

TEST(BrovikStringConverterTest, Int32ToStringAppliesWidthFillAndFlags) {
    const ToStringCase<std::int32_t> cases[] = {
        {-5, 0, ' ', 0, "-5"},
        {0, 0, ' ', 0, "0"},
        {1500, 0, ' ', 0, "1500"},
        {std::numeric_limits<std::int32_t>::max(), 0, ' ', 0, "2147483647"},
        {std::numeric_limits<std::int32_t>::min(), 0, ' ', 0, "-2147483648"},
        {42, 5, ' ', 0, "   42"},
        {42, 1, ' ', 0, "42"},
        // Right adjustment pads in front of the sign.
        {-7, 4, '0', 0, "00-7"},
        {-7, 4, '0', flag(std::ios::internal), "-007"},
        {42, 5, '.', flag(std::ios::left), "42..."},
        {42, 0, ' ', flag(std::ios::showpos), "+42"},
        // The flags are ORed in, so dec stays set next to hex and the output stays decimal.
        {255, 0, ' ', flag(std::ios::hex), "255"},
    };
    // The width is a minimum and does not cut: 42 with width 5 gets three fill characters, with
    // width 1 it stays "42". The trace names the failing row by its expected text.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(Conv::toString(c.value, c.width, c.fill, c.flags), c.expected);
    }
    EXPECT_EQ(Conv::toString(-42), "-42");
}

TEST(BrovikStringConverterTest, WideIntegerToStringKeepsAllDigits) {
    EXPECT_EQ(Conv::toString(std::numeric_limits<std::uint32_t>::max()), "4294967295");
    // The braces matter: a plain 7 is an int and would pick the signed 32-bit overload.
    EXPECT_EQ(Conv::toString(std::uint32_t{7}, 3, '0'), "007");
    EXPECT_EQ(Conv::toString(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
    EXPECT_EQ(Conv::toString(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
    // The text "-12" has three characters, so width 6 adds three fill characters, in front of the
    // sign as for 32-bit values.
    EXPECT_EQ(Conv::toString(std::int64_t{-12}, 6, '#', 0), "###-12");
}

struct FloatCase {
    float value;
    std::uint16_t precision;
    std::uint16_t width;
    char fill;
    std::uint32_t flags;
    std::string expected;
};

// Without flags the precision counts significant digits: 1234567 needs seven, so at six it turns
// into 1.23457e+06, and 2.0 loses its zeros. With fixed it counts decimals, so 2.5 at precision 2
// is "2.50". With showpoint the zeros are kept up to six significant digits, "1.00000".
TEST(BrovikStringConverterTest, FloatToStringUsesPrecisionAsSignificantDigits) {
    const FloatCase cases[] = {
        {2.5f, 6, 0, ' ', 0, "2.5"},
        {1234567.0f, 6, 0, ' ', 0, "1.23457e+06"},
        {2.0f, 6, 0, ' ', 0, "2"},
        {3.14159f, 3, 0, ' ', 0, "3.14"},
        {-0.5f, 2, 8, '*', 0, "****-0.5"},
        {2.5f, 2, 0, ' ', flag(std::ios::fixed), "2.50"},
        {1.0f, 6, 0, ' ', flag(std::ios::showpoint), "1.00000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(Conv::toString(c.value, c.precision, c.width, c.fill, c.flags), c.expected);
    }
}

// The second argument chooses the words, not the value: false gives true/false, true gives yes/no.
TEST(BrovikStringConverterTest, BoolToStringPicksWordPair) {
    EXPECT_EQ(Conv::toString(true, false), "true");
    EXPECT_EQ(Conv::toString(false, false), "false");
    EXPECT_EQ(Conv::toString(true, true), "yes");
    EXPECT_EQ(Conv::toString(false, true), "no");
}

TEST(BrovikStringConverterTest, GeometryToStringUsesSixDecimals) {
    EXPECT_EQ(Conv::toString(eng::Vec2(1.5f, -2.0f)), "1.500000 -2.000000");
    EXPECT_EQ(Conv::toString(eng::Size(640.0f, 0.25f)), "640.000000 0.250000");
    EXPECT_EQ(Conv::toString(eng::Rect(1.0f, 2.5f, -3.0f, 0.0f)),
              "1.000000 2.500000 -3.000000 0.000000");
    // The channels are bytes and must come out as numbers, not as characters.
    EXPECT_EQ(Conv::toString(eng::Color3B(255, 0, 128)), "255 0 128");

    // The widest floats are not cut short.
    char expected[128];
    // FLT_MAX has 39 digits before the point, so "%f" makes 46 characters of it and 47 of its
    // negative. With the space that is 94, which fits the buffer here but would overrun a smaller
    // one sized for everyday values.
    std::snprintf(expected, sizeof expected, "%f %f", static_cast<double>(FLT_MAX),
                  static_cast<double>(-FLT_MAX));
    EXPECT_EQ(Conv::toString(eng::Vec2(FLT_MAX, -FLT_MAX)), expected);
}

struct AttrCase {
    std::uint32_t attribute;
    std::uint32_t value;
    std::string expected;
};

// The rows show three groups. Numbers 0, 9, 31 and 1000 give an empty text; 10, 16, 28 and 29 give
// the plain value; 17, 20, 27 and 30 give a percentage. There the value counts hundredths of a
// percent, and the second decimal is dropped, not rounded: 99 is 0.99 and becomes "0.9%". The
// largest value, 4294967295, must keep its digits, which a float could not hold.
TEST(BrovikStringConverterTest, AttrValToStringByAttributeRange) {
    const AttrCase cases[] = {
        {31, 5, ""},
        {1000, 5, ""},
        {9, 5, ""},
        {0, 5, ""},
        {17, 1234, "12.3%"},
        {20, 99, "0.9%"},
        {27, 5, "0.0%"},
        {30, 100, "1.0%"},
        {30, 4294967295u, "42949672.9%"},
        {10, 0, "0"},
        {16, 4294967295u, "4294967295"},
        {28, 700, "700"},
        {29, 12, "12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.attribute) + " " + std::to_string(c.value));
        EXPECT_EQ(Conv::attrValToString(c.attribute, c.value), c.expected);
    }
}

// Pairs an input text with the result wanted from a parser; the default is given at the call.
template <typename T>
struct ParseCase {
    std::string text;
    T expected;
};

// The default 3 is not the result of any readable row, so it marks a failure clearly. Leading
// white space is skipped and text after the digits is ignored. Values one past either limit give
// the default, not the nearest limit that a stream would store.
TEST(BrovikStringConverterTest, ParseIntFallsBackOnFailure) {
    const ParseCase<std::int32_t> cases[] = {
        {"  17", 17},
        {"\t\n5", 5},
        {"12abc", 12},
        {"+8", 8},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"2147483647", std::numeric_limits<std::int32_t>::max()},
        {"x17", 3},
        {"", 3},
        {" ", 3},
        {"-", 3},
        {"2147483648", 3},
        {"-2147483649", 3},
        {"99999999999999999999", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("'" + c.text + "'");
        EXPECT_EQ(Conv::parseInt(c.text, 3), c.expected);
    }
}

TEST(BrovikStringConverterTest, ParseUnsignedFollowsStreamExtraction) {
    const ParseCase<std::uint32_t> cases[] = {
        {"4294967295", 4294967295u},
        {"4294967296", 7},
        {"abc", 7},
        // Stream extraction of an unsigned type accepts a minus sign and wraps the value
        // instead of failing: "-1" is the largest value, not the default.
        {"-1", 4294967295u},
        {"-4294967296", 7},
    };
    // The range check is on the digits before the sign is applied: "-4294967296" is one too large
    // and gives the default, although wrapping it would give 0.
    for (const auto& c : cases) {
        SCOPED_TRACE("'" + c.text + "'");
        EXPECT_EQ(Conv::parseUnsignedInt(c.text, 7), c.expected);
    }

    const ParseCase<std::uint64_t> wideCases[] = {
        {"18446744073709551615", std::numeric_limits<std::uint64_t>::max()},
        {"18446744073709551616", 7},
        {"-1", std::numeric_limits<std::uint64_t>::max()},
        {"42 43", 42},
        {"", 7},
    };
    // One table serves both functions, so they must agree and cover 64 bits. Here "-1" wraps to
    // the largest 64-bit value, and "42 43" stops after the first number.
    for (const auto& c : wideCases) {
        SCOPED_TRACE("'" + c.text + "'");
        EXPECT_EQ(Conv::parseUnsignedLong(c.text, 7), c.expected);
        EXPECT_EQ(Conv::parseSizeT(c.text, 7), c.expected);
    }
}

// 4294967296 is 2 to the power 32 and would become 0 if it passed through a 32-bit type. A sign
// separated from its digits, as in "- 5", does not count as a number.
TEST(BrovikStringConverterTest, ParseLongCoversSixtyFourBits) {
    const ParseCase<std::int64_t> cases[] = {
        {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
        {"4294967296", 4294967296},
        {"9223372036854775808", -1},
        {"- 5", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("'" + c.text + "'");
        EXPECT_EQ(Conv::parseLong(c.text, -1), c.expected);
        EXPECT_EQ(Conv::parseInt64(c.text, -1), c.expected);
    }
}

// Exact comparison works because the expected values, such as 2.5 and -0.125, have exact binary
// forms. The default -9 stands out from the readable results.
TEST(BrovikStringConverterTest, ParseRealFallsBackOnFailure) {
    const ParseCase<float> cases[] = {
        {"2.5", 2.5f},    {"  -0.125x", -0.125f},
        {"1e3", 1000.0f}, {"1,5", 1.0f}, // the comma is never a decimal point
        {"abc", -9.0f},   {"", -9.0f},
        {"1e50", -9.0f}, // beyond the float range
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("'" + c.text + "'");
        EXPECT_EQ(Conv::parseReal(c.text, -9.0f), c.expected);
    }
}

// Every text is parsed with both defaults. A recognised word gives the same result twice; for an
// unrecognised one the two columns differ, because the default comes back. Surrounding spaces are
// not trimmed, so " true" and "true " count as unrecognised.
TEST(BrovikStringConverterTest, ParseBoolIsExactAndCaseSensitive) {
    const struct {
        std::string text;
        bool withFalseDefault;
        bool withTrueDefault;
    } cases[] = {
        {"true", true, true},    {"yes", true, true},  {"1", true, true},
        {"false", false, false}, {"no", false, false}, {"0", false, false},
        {"True", false, true},   {"YES", false, true}, {" true", false, true},
        {"true ", false, true},  {"", false, true},    {"2", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("'" + c.text + "'");
        EXPECT_EQ(Conv::parseBool(c.text, false), c.withFalseDefault);
        EXPECT_EQ(Conv::parseBool(c.text, true), c.withTrueDefault);
    }
}

// Reading ends at the first field that is not a number, and later fields stay zero even if they
// are readable: "1 x 3 4" gives 1, 0, 0, 0. A comma is no separator, and a fifth number is
// ignored.
TEST(BrovikStringConverterTest, ParseRectStopsAtFirstUnreadableField) {
    const ParseCase<eng::Rect> cases[] = {
        {"1.5 2.5 3 4", eng::Rect(1.5f, 2.5f, 3.0f, 4.0f)},
        {"  1\t2\n3    4", eng::Rect(1.0f, 2.0f, 3.0f, 4.0f)},
        {"-1 -2 +3 4e1 5", eng::Rect(-1.0f, -2.0f, 3.0f, 40.0f)},
        {"1 2", eng::Rect(1.0f, 2.0f, 0.0f, 0.0f)},
        {"1 x 3 4", eng::Rect(1.0f, 0.0f, 0.0f, 0.0f)},
        {"1,2,3,4", eng::Rect(1.0f, 0.0f, 0.0f, 0.0f)},
        {"", eng::Rect()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("'" + c.text + "'");
        EXPECT_EQ(Conv::parseRect(c.text), c.expected);
    }

    // These fractions need at most three decimals, so the six that toString() writes bring back
    // the exact floats.
    const eng::Rect rect(-12.25f, 0.5f, 640.0f, 960.125f);
    EXPECT_EQ(Conv::parseRect(Conv::toString(rect)), rect);
}

// Follows the rule for rectangles with two fields: a missing second field is zero, and an
// unreadable first one leaves both at zero.
TEST(BrovikStringConverterTest, ParsePointAndSizeReadTwoFields) {
    EXPECT_EQ(Conv::parsePoint("-1.5 2"), eng::Vec2(-1.5f, 2.0f));
    EXPECT_EQ(Conv::parsePoint("7"), eng::Vec2(7.0f, 0.0f));
    EXPECT_EQ(Conv::parsePoint("q 7"), eng::Vec2());
    EXPECT_EQ(Conv::parseSize("640 960"), eng::Size(640.0f, 960.0f));
    EXPECT_EQ(Conv::parseSize("0.25"), eng::Size(0.25f, 0.0f));

    const eng::Vec2 point(3.75f, -8.5f);
    EXPECT_EQ(Conv::parsePoint(Conv::toString(point)), point);
}

// Channels are reduced, not clamped: 300 is 256 + 44 and gives 44, -1 gives 255, and multiples of
// 256 give 0. In the last row 4294967297 is 2 to the power 32 plus 1 and gives 1, and -4294967041
// is 255 above a multiple of 256.
TEST(BrovikStringConverterTest, ParseColor3BKeepsLowEightBits) {
    const ParseCase<eng::Color3B> cases[] = {
        {"300 -1 7", eng::Color3B(44, 255, 7)},
        {"255 0 128", eng::Color3B(255, 0, 128)},
        {"256 512 -256", eng::Color3B(0, 0, 0)},
        {"12", eng::Color3B(12, 0, 0)},
        {"1 a 3", eng::Color3B(1, 0, 0)},
        // "%d" stops at the point, and ".5" is no integer.
        {"1.5 2 3", eng::Color3B(1, 0, 0)},
        {"", eng::Color3B()},
        // Beyond 32 bits, the same low bits on every architecture, whatever the width of long.
        {"4294967297 -4294967041 99999999999999999999", eng::Color3B(1, 255, 255)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("'" + c.text + "'");
        EXPECT_EQ(Conv::parseColor3B(c.text), c.expected);
    }
}

using ListParser = void (*)(const std::string&, std::vector<std::uint32_t>&);

// The parsers share one signature, so a plain function pointer lets a single table cover them.
struct ListCase {
    ListParser parse;
    std::string text;
    std::vector<std::uint32_t> expected;
};

TEST(BrovikStringConverterTest, ListParsersAppendOneValuePerPiece) {
    const ListCase cases[] = {
        {&Conv::parseVectorForColon, "3:14:15", {9, 3, 14, 15}},
        {&Conv::parseVectorForColon, "4:", {9, 4, 0}},
        {&Conv::parseVectorForColon, "", {9, 0}},
        {&Conv::parseVectorForColon, "7", {9, 7}},
        {&Conv::parseVectorForColon, ":", {9, 0, 0}},
        {&Conv::parseVectorForColon, "a:5_6", {9, 0, 5}},
        {&Conv::parseVectorForUnderline, "2_", {9, 2, 0}},
        {&Conv::parseVectorForUnderline, "1_2_3", {9, 1, 2, 3}},
        {&Conv::parseVectorForUnderline, "1:2", {9, 1}},
        {&Conv::parseVector, "1_2,3", {9, 1, 2, 3}},
        {&Conv::parseVector, "5,,6", {9, 5, 0, 6}},
        {&Conv::parseVector, "1_,_2", {9, 1, 0, 0, 2}},
        {&Conv::parseVector, "", {9, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("'" + c.text + "'");
        // Starting with a 9 in the vector shows that the parsers append and keep what the caller
        // already had.
        std::vector<std::uint32_t> values{9};
        // Each piece between separators yields one value, and an empty or unreadable piece yields
        // 0, so positions are kept: "4:" gives 4 and 0, and an empty text gives a single 0. Only
        // the parser's own separators split, so "5_6" read for colons is one piece that stops at
        // 5. parseVector splits at both "_" and ",": "1_,_2" has four pieces and gives 1, 0, 0, 2.
        c.parse(c.text, values);
        EXPECT_EQ(values, c.expected);
    }
}

// Decimal comma and "." grouping, for machines that have no such named locale installed.
class CommaNumpunct : public std::numpunct<char> {
protected:
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The string holds a byte of value 3, not the digit '3'. It sets groups of three, and the last
    // size repeats, so 1234567 is written 1.234.567.
    std::string do_grouping() const override { return "\3"; }
};

// Switches both the global C++ locale and the C locale to one with a decimal comma and digit
// grouping, and restores both afterwards.
class CommaLocaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A null name only asks for the current locale. The answer is copied into a string because
        // later setlocale calls may overwrite the library's buffer.
        savedCLocale_ = std::setlocale(LC_ALL, nullptr);
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8",
                                 "it_IT.UTF-8", "es_ES.UTF-8", "nl_NL.UTF-8"}) {
            // The first name installed on the machine is used; setlocale returns null and changes
            // nothing for the others.
            if (std::setlocale(LC_ALL, name) != nullptr) {
                cLocaleHasComma_ = true;
                // A named locale also resets the C locale; set it explicitly all the same.
                savedCppLocale_ = std::locale::global(std::locale(name));
                std::setlocale(LC_ALL, name);
                return;
            }
        }
        // The fallback changes C++ streams alone: a locale built with a custom facet has no name,
        // so installing it leaves the C locale as it was. cLocaleHasComma_ therefore stays false.
        savedCppLocale_ = std::locale::global(
            std::locale(std::locale::classic(), new CommaNumpunct)); // the locale owns the facet
    }

    void TearDown() override {
        // This order matters: installing a named C++ locale sets the C locale too, so the saved C
        // locale has to be put back last.
        std::locale::global(savedCppLocale_);
        std::setlocale(LC_ALL, savedCLocale_.c_str());
    }

    // Tells the test whether printf-style output has a decimal comma as well, which holds only
    // when a named locale was found.
    bool cLocaleHasComma_ = false;

private:
    std::string savedCLocale_;
    std::locale savedCppLocale_;
};

TEST_F(CommaLocaleTest, OutputAndInputStayInClassicFormat) {
    // The switch took effect: a plain stream now writes grouping and a comma.
    std::ostringstream plain;
    plain << 1234567 << ' ' << 2.5;
    // Fails the test if the locale did not change, because the checks below would then pass
    // without proving anything.
    ASSERT_NE(plain.str(), "1234567 2.5");
    if (cLocaleHasComma_) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%f", 2.5);
        ASSERT_STREQ(buffer, "2,500000");
    }

    EXPECT_EQ(Conv::toString(1234567), "1234567");
    EXPECT_EQ(Conv::toString(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
    // The number and its sign take eight characters, so width 10 adds two zeros in front and no
    // grouping marks.
    EXPECT_EQ(Conv::toString(std::int64_t{-1234567}, 10, '0', 0), "00-1234567");
    EXPECT_EQ(Conv::toString(1234.5f, 6), "1234.5");
    EXPECT_EQ(Conv::toString(2.5f, 2, 0, ' ', flag(std::ios::fixed)), "2.50");
    // 123456 hundredths are 1234.56, cut to one decimal, with a point and without grouping.
    EXPECT_EQ(Conv::attrValToString(17, 123456), "1234.5%");
    EXPECT_EQ(Conv::attrValToString(28, 1234567), "1234567");
    EXPECT_EQ(Conv::toString(eng::Vec2(1.5f, -2.0f)), "1.500000 -2.000000");
    EXPECT_EQ(Conv::toString(eng::Rect(1234.5f, 0, 0, 0)),
              "1234.500000 0.000000 0.000000 0.000000");

    EXPECT_EQ(Conv::parseReal("2.5", 0.0f), 2.5f);
    EXPECT_EQ(Conv::parseReal("2,5", 0.0f), 2.0f);
    // Under this kind of locale a "." may count as a grouping mark and make this 1234; the parser
    // must stop there and return 1.
    EXPECT_EQ(Conv::parseInt("1.234", 0), 1);
    EXPECT_EQ(Conv::parseInt("1234567", 0), 1234567);
    EXPECT_EQ(Conv::parseLong("1234567", 0), 1234567);
    EXPECT_EQ(Conv::parseRect("1.5 2.25 3.5 4.75"), eng::Rect(1.5f, 2.25f, 3.5f, 4.75f));
    // The first field ends at the comma, and the second then starts on ",5", which is unreadable,
    // so it stays zero and the 2 is not reached.
    EXPECT_EQ(Conv::parsePoint("1,5 2"), eng::Vec2(1.0f, 0.0f));
    EXPECT_EQ(Conv::parseSize("0.5 0.25"), eng::Size(0.5f, 0.25f));
}

} // namespace
