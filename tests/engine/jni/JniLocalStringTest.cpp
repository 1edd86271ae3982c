/*
 * Checks the conversion from UTF-8 to UTF-16 against a table of well-formed and malformed input,
 * and that a local string built without a JNI environment holds null instead of failing.
 */
#include "engine/jni/JniLocalString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace eng {
namespace {

TEST(Utf8ToUtf16Test, ConvertsWellFormedAndReplacesMalformedSequences) {
    struct Case {
        const char* name;
        std::string utf8;
        std::u16string utf16;
    };
    // A malformed run gives one U+FFFD for each longest piece that could still have begun a
    // character. E6 8E is such a beginning, so it gives one; in E0 80 80 the second byte can never
    // follow E0, so each byte gives its own. Strings with a NUL inside need an explicit length, or
    // they would end there.
    const std::vector<Case> cases = {
        {"empty", "", u""},
        {"ascii", "CgkI-8", u"CgkI-8"},
        {"nul kept", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"two bytes", "\xC3\xA9", u"\u00E9"},
        {"three bytes", "\xE6\x8E\x92", u"\u6392"},
        {"last before surrogates", "\xED\x9F\xBF", u"\uD7FF"},
        {"four bytes", "\xF0\x9F\x98\x80", u"\U0001F600"},
        {"highest code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        {"stray continuation", "a\x80z", u"a\uFFFDz"},
        {"lead bytes never used", "\xC0\xC1\xF5\xFF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"overlong three bytes", "\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"overlong four bytes", "\xF0\x8F\xBF\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"truncated then ascii",
         "\xE6\x8E"
         "a",
         u"\uFFFDa"},
        {"truncated at the end", "a\xF0\x9F\x98", u"a\uFFFD"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8ToUtf16(c.utf8), c.utf16) << c.name;
    }
}

TEST(JniLocalStringTest, WithoutAnEnvironmentHoldsNoString) {
    const JniLocalString text(nullptr, "text");
    EXPECT_EQ(text.get(), nullptr);
}

} // namespace
} // namespace eng
