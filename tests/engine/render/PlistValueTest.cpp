/*
 * Feeds small property lists to PlistValue::parse and reads the result back through typed
 * accessors. Two kinds of failure are kept apart: a malformed document is refused whole with an
 * empty optional, while a present value of another type, or one whose text is no number, gives
 * nullopt from its accessor alone. find answers with a pointer into the tree, null for a missing
 * key or on a value that is no dictionary.
 */
#include "engine/render/PlistValue.h"

#include <gtest/gtest.h>

#include <string>

namespace eng {
namespace {

TEST(PlistValueTest, ReadsNestedValuesInFileOrder) {
    const auto root = PlistValue::parse(R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
  <dict>
    <key>zeta</key><string>{1,2}</string>
    <key>alpha</key>
    <dict>
      <key>n</key><integer> 42 </integer>
      <key>x</key><real>-2.5</real>
      <key>whole</key><real>3.0</real>
      <key>yes</key><true/>
      <key>no</key><false/>
    </dict>
    <key>list</key><array><string>a</string><integer>7</integer></array>
  </dict>
</plist>)");
    ASSERT_TRUE(root.has_value());
    ASSERT_EQ(root->kind(), PlistValue::Kind::Dict);
    // A sorted map would put alpha first, so this order shows that the keys stay as the file has
    // them.
    EXPECT_EQ(root->keys(), (std::vector<std::string>{"zeta", "alpha", "list"}));
    EXPECT_EQ(root->find("zeta")->asString(), "{1,2}");

    const PlistValue* alpha = root->find("alpha");
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(alpha->find("n")->asInteger(), 42);
    EXPECT_EQ(alpha->find("x")->asReal(), -2.5);
    // -2.5 has no whole value, so nothing is given rather than a truncated -2, while 3.0 below
    // reads as 3.
    EXPECT_EQ(alpha->find("x")->asInteger(), std::nullopt);
    EXPECT_EQ(alpha->find("whole")->asInteger(), 3);
    EXPECT_EQ(alpha->find("yes")->asBoolean(), true);
    EXPECT_EQ(alpha->find("no")->asBoolean(), false);
    EXPECT_EQ(alpha->find("n")->asString(), std::nullopt);
    EXPECT_EQ(alpha->find("absent"), nullptr);
    // Comparing addresses shows that findAny returns the node itself. "absent" is passed over.
    EXPECT_EQ(alpha->findAny({"absent", "yes", "no"}), alpha->find("yes"));

    const PlistValue* list = root->find("list");
    ASSERT_EQ(list->items().size(), 2u);
    EXPECT_EQ(list->items()[0].asString(), "a");
    EXPECT_EQ(list->items()[1].asInteger(), 7);
    EXPECT_EQ(list->find("a"), nullptr); // not a dictionary
}

TEST(PlistValueTest, RefusesMalformedDocuments) {
    // Opening and closing tags balance, so depth is the only reason to refuse this document.
    std::string nested = "<plist>";
    for (int i = 0; i < 200; ++i) {
        nested += "<array>";
    }
    for (int i = 0; i < 200; ++i) {
        nested += "</array>";
    }
    nested += "</plist>";

    const std::string cases[] = {
        "",
        "not xml at all",
        "<plist><dict><key>a</key><string>b</string>",     // truncated
        "<notplist><dict/></notplist>",                    // wrong root
        "<plist></plist>",                                 // no value
        "<plist><dict><key>a</key></dict></plist>",        // key without value
        "<plist><dict><string>a</string></dict></plist>",  // value without key
        "<plist><dict><key>a</key><blob/></dict></plist>", // unknown element
        nested,                                            // deeper than any sheet
    };
    for (const std::string& xml : cases) {
        // The nested case is about 3000 characters long, so the failure message shows just its
        // start.
        EXPECT_FALSE(PlistValue::parse(xml).has_value()) << xml.substr(0, 80);
    }
}

TEST(PlistValueTest, NumbersThatDoNotParseAreAbsent) {
    const auto root = PlistValue::parse("<plist><dict><key>i</key><integer>12abc</integer><key>r</"
                                        "key><real>x</real></dict></plist>");
    ASSERT_TRUE(root.has_value());
    // The leading 12 is not taken: the whole text has to be a number. The document itself still
    // parses.
    EXPECT_EQ(root->find("i")->asInteger(), std::nullopt);
    EXPECT_EQ(root->find("r")->asReal(), std::nullopt);
}

} // namespace
} // namespace eng
