/*
 * Checks that the parser turns a JSON text into a tree of widget descriptions, or refuses it with
 * an error. Two levels of failure are kept apart: a text that is no layout gives no tree and a
 * non-empty error, while a bad field inside a sound layout gives a warning and falls back to a
 * default. The tests pass a text to parseLayout and look at the layout, error and warnings in the
 * result. The last one takes its text from the resource README, so the documented example has to
 * stay valid.
 */
#include "engine/ui/LayoutParser.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace eng {
namespace {

// Matches a part of the text, so a test pins the words that matter and not the full wording. An
// empty warning list gives false.
bool anyWarningContains(const LayoutParseResult& result, const std::string& part) {
    for (const std::string& w : result.warnings) {
        if (w.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// One file holds five kinds, nested two levels below the root, with some fields given and others
// omitted, so it checks defaults as well as values. It has to read without a single warning, which
// shows that its keys are known to the kinds that carry them.
TEST(LayoutParserTest, ReadsEveryFieldOfEveryKind) {
    const LayoutParseResult result = parseLayout(R"({
      "version": 1, "designWidth": 720, "designHeight": 1280,
      "root": { "kind": "Layout", "name": "root",
        "backgroundColor": [39, 40, 41], "backgroundOpacity": 128,
        "background": "panel.png", "textureKind": "file",
        "children": [
          { "kind": "Widget", "name": "top", "x": 360, "y": 1200, "zOrder": 3, "tag": 7,
            "children": [
              { "kind": "Button", "name": "btnplay", "x": -10.5, "y": 20, "scaleX": 0.5,
                "scaleY": 2, "rotation": 90, "opacity": 200, "enabled": false,
                "normal": "play.png", "pressed": "play_down.png", "disabled": "play_off.png" }
            ] },
          { "kind": "ImageView", "name": "logo", "anchorX": 0, "anchorY": 1, "visible": false,
            "width": 100, "height": 50, "texture": "logo.png", "touchEnabled": true },
          { "kind": "TextAtlas", "name": "score", "charMap": "digits.png", "itemWidth": 30,
            "itemHeight": 40, "startChar": "/", "text": "1234" }
        ] }
    })");
    ASSERT_TRUE(result.layout) << result.error;
    // The message after << is evaluated only when the check fails, so front() is not reached on an
    // empty list.
    EXPECT_TRUE(result.warnings.empty()) << result.warnings.front();
    const LayoutDesc& layout = *result.layout;
    EXPECT_EQ(layout.designSize, Size(720, 1280));

    const WidgetDesc& root = layout.root;
    EXPECT_EQ(root.kind, WidgetKind::Layout);
    EXPECT_EQ(root.size, Size(720, 1280)) << "the root covers the design size";
    // The Layout's default anchor is its corner, whereas the Button below gets its centre.
    EXPECT_EQ(root.anchor, Vec2(0, 0));
    EXPECT_EQ(root.backgroundColor, Color3B(39, 40, 41));
    EXPECT_EQ(root.backgroundOpacity, 128);
    EXPECT_EQ(root.texture, "panel.png");
    EXPECT_EQ(root.textureKind, TextureKind::File);
    ASSERT_EQ(root.children.size(), 3u);

    const WidgetDesc& top = root.children[0];
    EXPECT_EQ(top.kind, WidgetKind::Widget);
    EXPECT_EQ(top.position, Vec2(360, 1200));
    EXPECT_EQ(top.zOrder, 3);
    EXPECT_EQ(top.tag, 7);
    // The size is optional: with neither width nor height in the file it stays empty, which
    // differs from a size of zero.
    EXPECT_FALSE(top.size);
    ASSERT_EQ(top.children.size(), 1u);

    const WidgetDesc& button = top.children[0];
    EXPECT_EQ(button.kind, WidgetKind::Button);
    EXPECT_EQ(button.name, "btnplay");
    EXPECT_EQ(button.position, Vec2(-10.5f, 20));
    EXPECT_EQ(button.anchor, Vec2(0.5f, 0.5f)) << "pictures hang from their centre";
    EXPECT_FLOAT_EQ(button.scaleX, 0.5f);
    EXPECT_FLOAT_EQ(button.scaleY, 2.0f);
    EXPECT_FLOAT_EQ(button.rotation, 90.0f);
    EXPECT_EQ(button.opacity, 200);
    EXPECT_FALSE(button.enabled);
    EXPECT_FALSE(button.touchEnabled.has_value()) << "absent: left to the kind";
    EXPECT_EQ(button.textureKind, TextureKind::Frame);
    EXPECT_EQ(button.normal, "play.png");
    EXPECT_EQ(button.pressed, "play_down.png");
    EXPECT_EQ(button.disabled, "play_off.png");

    const WidgetDesc& logo = root.children[1];
    EXPECT_EQ(logo.kind, WidgetKind::ImageView);
    EXPECT_EQ(logo.anchor, Vec2(0, 1));
    EXPECT_FALSE(logo.visible);
    EXPECT_EQ(logo.size, Size(100, 50));
    EXPECT_EQ(logo.texture, "logo.png");
    EXPECT_EQ(logo.touchEnabled, true);

    const WidgetDesc& score = root.children[2];
    EXPECT_EQ(score.kind, WidgetKind::TextAtlas);
    EXPECT_EQ(score.charMap, "digits.png");
    EXPECT_EQ(score.itemWidth, 30);
    EXPECT_EQ(score.itemHeight, 40);
    EXPECT_EQ(score.startChar, '/');
    EXPECT_EQ(score.text, "1234");
}

// A size given on the root wins over the design size, and with neither the root has no size at
// all.
TEST(LayoutParserTest, RootWithoutDesignSizeKeepsItsOwnSize) {
    const LayoutParseResult sized = parseLayout(R"({"designWidth": 720, "designHeight": 1280,
                        "root": {"kind": "Layout", "width": 300, "height": 200}})");
    ASSERT_TRUE(sized.layout);
    EXPECT_EQ(sized.layout->root.size, Size(300, 200));

    const LayoutParseResult bare = parseLayout(R"({"root": {"kind": "Widget"}})");
    ASSERT_TRUE(bare.layout);
    EXPECT_FALSE(bare.layout->designSize);
    EXPECT_FALSE(bare.layout->root.size);
}

TEST(LayoutParserTest, RefusesWhatIsNoLayout) {
    // Each of these loses the whole layout. The number 1 is accepted as a version above, but 2 and
    // the string "1" are refused, while leaving the version out is fine in other tests. 1e999
    // overflows a double and is fatal even in a single field, unlike the 1e300 among the tolerated
    // cases, which a double can hold.
    const char* const cases[] = {
        "",
        "not json at all",
        R"({"root": {"kind": "Layout")", // cut short
        "[]",
        "42",
        "{}",
        R"({"root": 3})",
        R"({"root": [{"kind": "Layout"}]})",
        R"({"version": 2, "root": {"kind": "Layout"}})",
        R"({"version": "1", "root": {"kind": "Layout"}})",
        "{\"root\": {\"name\": \"\xff\xfe\"}}", // not UTF-8
        // numbers outside double range, anywhere in the file
        R"({"root": {"kind": "Layout", "x": 1e999}})",
        R"({"designWidth": -1e999, "root": {"kind": "Layout"}})",
    };
    for (const char* text : cases) {
        const LayoutParseResult result = parseLayout(text);
        EXPECT_FALSE(result.layout) << text;
        EXPECT_FALSE(result.error.empty()) << text;
    }
}

// A widget object that reads with a warning, and what was kept of it.
struct SoftCase {
    const char* widget;
    const char* warning;
    // Tells whether the parsed widget kept its good fields and fell back to a default for the bad
    // one.
    std::function<bool(const WidgetDesc&)> kept;
};

TEST(LayoutParserTest, ToleratesBadFieldsWithWarnings) {
    // Each case has something wrong in it and checks what remains. An x of "12" beside a y of 3
    // gives position (0, 3): the string is not converted, and y survives. 1e20 is whole but too
    // large for a 64-bit integer, and 1e300 fits a double but not a float. Width and height stand
    // or fall together, so one that is missing or negative leaves the size empty.
    const SoftCase cases[] = {
        {R"({"kind": "Slider", "name": "s", "x": 5})", "unknown kind 'Slider'",
         [](const WidgetDesc& w) { return w.kind == WidgetKind::Widget && w.position.x == 5; }},
        {R"({"name": "nokind"})", "no 'kind'",
         [](const WidgetDesc& w) { return w.kind == WidgetKind::Widget; }},
        {R"({"kind": "Widget", "x": "12", "y": 3})", "'x' is not a number",
         [](const WidgetDesc& w) { return w.position == Vec2(0, 3); }},
        {R"({"kind": "Widget", "visible": 0})", "'visible' is not true or false",
         [](const WidgetDesc& w) { return w.visible; }},
        {R"({"kind": "Widget", "opacity": 300})", "'opacity' is not a whole number",
         [](const WidgetDesc& w) { return w.opacity == 255; }},
        {R"({"kind": "Widget", "zOrder": 1.5})", "'zOrder' is not a whole number",
         [](const WidgetDesc& w) { return w.zOrder == 0; }},
        {R"({"kind": "Widget", "zOrder": 1e20})", "'zOrder' is not a whole number",
         [](const WidgetDesc& w) { return w.zOrder == 0; }},
        {R"({"kind": "Widget", "x": 1e300})", "'x' is out of range",
         [](const WidgetDesc& w) { return w.position.x == 0; }},
        {R"({"kind": "Widget", "width": 10})", "'width' and 'height' go together",
         [](const WidgetDesc& w) { return !w.size; }},
        {R"({"kind": "Widget", "width": -10, "height": 5})", "'width' is out of range",
         [](const WidgetDesc& w) { return !w.size; }},
        {R"({"kind": "Widget", "name": 5})", "'name' is not a string",
         [](const WidgetDesc& w) { return w.name.empty(); }},
        {R"({"kind": "Widget", "colour": "red"})", "unknown key 'colour'",
         [](const WidgetDesc&) { return true; }},
        {R"({"kind": "ImageView", "normal": "a.png"})", "unknown key 'normal'",
         [](const WidgetDesc& w) { return w.normal.empty(); }},
        {R"({"kind": "Button", "textureKind": "atlas", "normal": "a.png"})", "'textureKind'",
         [](const WidgetDesc& w) {
             // The unknown texture kind falls back to Frame without costing the button its picture
             // name.
             return w.textureKind == TextureKind::Frame && w.normal == "a.png";
         }},
        {R"({"kind": "Layout", "backgroundColor": [1, 2]})", "'backgroundColor'",
         [](const WidgetDesc& w) { return !w.backgroundColor; }},
        {R"({"kind": "Layout", "backgroundColor": [1, 2, 256]})", "'backgroundColor'",
         [](const WidgetDesc& w) { return !w.backgroundColor; }},
        {R"({"kind": "TextAtlas", "startChar": "01", "text": "5"})", "'startChar'",
         [](const WidgetDesc& w) { return w.startChar == '0' && w.text == "5"; }},
        {R"({"kind": "TextAtlas", "itemWidth": -3})", "'itemWidth'",
         [](const WidgetDesc& w) { return w.itemWidth == 0; }},
        {R"({"kind": "Widget", "children": {"kind": "Button"}})", "'children' is not an array",
         [](const WidgetDesc& w) { return w.children.empty(); }},
        {R"({"kind": "Widget", "children": [7, {"kind": "Button", "name": "b"}, "x"]})",
         "not an object",
         [](const WidgetDesc& w) { return w.children.size() == 1 && w.children[0].name == "b"; }},
    };
    // The case becomes the only child of a sound root, so a refused layout or a lost child can be
    // blamed on the case itself.
    for (const SoftCase& c : cases) {
        const std::string text = std::string(R"({"root": {"kind": "Widget", "name": "r",
                                                           "children": [)") +
                                 c.widget + "]}}";
        const LayoutParseResult result = parseLayout(text);
        ASSERT_TRUE(result.layout) << c.widget << ": " << result.error;
        ASSERT_EQ(result.layout->root.children.size(), 1u) << c.widget;
        EXPECT_TRUE(anyWarningContains(result, c.warning)) << c.widget;
        EXPECT_TRUE(c.kept(result.layout->root.children[0])) << c.widget;
    }
}

// The names from the root down are joined with slashes and stand before the field, so a warning
// points at one widget in a large file.
TEST(LayoutParserTest, WarningsNameTheWidgetPath) {
    const LayoutParseResult result = parseLayout(R"({"root": {"kind": "Layout", "name": "root",
        "children": [{"kind": "Widget", "name": "middle",
                      "children": [{"kind": "Button", "name": "btnplay", "x": true}]}]}})");
    ASSERT_TRUE(result.layout);
    EXPECT_TRUE(anyWarningContains(result, "root/middle/btnplay: 'x'"));
}

TEST(LayoutParserTest, DropsWidgetsNestedTooDeeply) {
    std::string text = R"({"root": )";
    // Eight levels more than allowed, so the cut falls inside the tree and not at its end.
    const int levels = kMaxLayoutDepth + 8;
    for (int i = 0; i < levels; ++i) {
        text += R"({"kind": "Widget", "name": "n)" + std::to_string(i) + R"(", "children": [)";
    }
    for (int i = 0; i < levels; ++i) {
        // Each level opened an object and its children array, so it closes with ]}; the brace
        // added after the loop closes the outer object.
        text += "]}";
    }
    text += "}";
    const LayoutParseResult result = parseLayout(text);
    ASSERT_TRUE(result.layout) << result.error;
    // Counting starts at 1 for the root and follows the first child down. It has to end at exactly
    // kMaxLayoutDepth: the root counts as a level, and the widget at the limit is kept while its
    // children are dropped.
    int depth = 1;
    for (const WidgetDesc* w = &result.layout->root; !w->children.empty();
         w = &w->children.front()) {
        ++depth;
    }
    EXPECT_EQ(depth, kMaxLayoutDepth);
    EXPECT_TRUE(anyWarningContains(result, "nested too deeply"));
}

TEST(LayoutParserTest, TheExampleInTheResourceReadmeReadsCleanly) {
    std::ifstream file(std::string(BROVIK_SOURCE_DIR) + "/res/README.md");
    std::stringstream text;
    text << file.rdbuf();
    const std::string readme = text.str();
    // Finding the heading first keeps the search from picking a JSON block of an earlier section.
    // An unreadable README gives an empty text, and the check below then stops the test.
    const std::size_t section = readme.find("## UI layouts");
    ASSERT_NE(section, std::string::npos);
    const std::size_t begin = readme.find("```json\n", section);
    ASSERT_NE(begin, std::string::npos);
    // The opening fence is three backticks, json and a line break, 3 + 4 + 1 = 8 characters, so
    // the search for the closing fence starts past it. With begin at 100 and end at 160, the body
    // starts at 108 and is 52 characters long.
    const std::size_t end = readme.find("```", begin + 8);
    ASSERT_NE(end, std::string::npos);

    const LayoutParseResult result = parseLayout(readme.substr(begin + 8, end - begin - 8));
    ASSERT_TRUE(result.layout) << result.error;
    EXPECT_TRUE(result.warnings.empty()) << result.warnings.front();
    EXPECT_EQ(result.layout->root.children.size(), 3u);
}

} // namespace
} // namespace eng
