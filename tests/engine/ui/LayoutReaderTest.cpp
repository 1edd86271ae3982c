/*
 * Checks that the layout reader builds a live widget tree from a JSON file or string. The fixture
 * writes a menu layout and a picture into a temporary directory, points FileUtils at it and
 * registers the frames that the layout names, because names are resolved while the tree is built.
 * The tests then look widgets up by name and compare their placement, their pictures and their
 * answer to touches.
 */
#include "engine/ui/LayoutReader.h"

#include "engine/platform/FileUtils.h"
#include "engine/platform/TestSupport.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrame.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/UiTestSupport.h"
#include "engine/ui/WidgetLookup.h"

#include <gtest/gtest.h>

#include <string>

namespace eng::test {
namespace {

using enum TouchEventType;

// A menu-like layout: a top bar, a scaled panel of buttons, a score label and a widget of a
// kind this reader does not know.
constexpr const char* kMenuLayout = R"({
  "version": 1, "designWidth": 720, "designHeight": 1280,
  "root": { "kind": "Layout", "name": "root", "children": [
    { "kind": "Widget", "name": "top", "x": 360, "y": 1200, "children": [
      { "kind": "ImageView", "name": "Image_4", "y": -100,
        "texture": "logo.png", "textureKind": "file" } ] },
    { "kind": "Layout", "name": "middle", "x": 360, "y": 640, "width": 400, "height": 600,
      "anchorX": 0.5, "anchorY": 0.5, "scaleX": 0.5, "scaleY": 2, "children": [
      { "kind": "Button", "name": "btnplay", "x": 200, "y": 300, "normal": "play.png",
        "pressed": "play_down.png" },
      { "kind": "Button", "name": "btnrate", "x": 200, "y": 100, "normal": "play.png",
        "visible": false },
      { "kind": "Button", "name": "btnsound", "x": 100, "y": 500, "normal": "sound.png",
        "zOrder": -1 } ] },
    { "kind": "TextAtlas", "name": "curScore", "x": 360, "y": 900, "charMap": "digits.png",
      "itemWidth": 20, "itemHeight": 30, "startChar": "0", "text": "0" },
    { "kind": "Slider", "name": "odd", "x": 5 }
  ] }
})";

class LayoutReaderTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // write creates an empty file and gives back the path, which savePng then fills with a
        // real 8 × 4 picture.
        ASSERT_TRUE(Image::filled(8, 4, {0, 255, 0, 255}).savePng(dir.write("logo.png", "")));
        dir.write("menu.ExportJson", kMenuLayout);
        // The directory becomes the only search path, so the bare names menu.ExportJson and
        // logo.png are found there.
        FileUtils::getInstance().setSearchPaths({dir.path().string()});
        play = registerFrame("play.png", 100, 50);
        registerFrame("play_down.png", 100, 50);
        sound = registerFrame("sound.png", 60, 60);
        // Ten cells of 20 × 30 in a row, matching the itemWidth and itemHeight of curScore.
        registerFrame("digits.png", 200, 30);
    }

    void TearDown() override {
        // FileUtils is one shared instance, so a search path left here would carry over into later
        // tests.
        FileUtils::getInstance().setSearchPaths({});
        UiTest::TearDown();
    }

    // Reports a null root but cannot stop the caller, so each test that uses it asserts on the
    // root again.
    RefPtr<Widget> loadMenu() {
        RefPtr<Widget> root = LayoutReader::createFromFile("menu.ExportJson");
        EXPECT_NE(root, nullptr);
        return root;
    }

    TempDir dir;
    std::shared_ptr<SpriteFrame> play;
    std::shared_ptr<SpriteFrame> sound;
};

TEST_F(LayoutReaderTest, BuildsTheTreeOfAFileFoundAlongTheSearchPaths) {
    const RefPtr<Widget> root = loadMenu();
    ASSERT_NE(root, nullptr);
    EXPECT_NE(dynamic_cast<Layout*>(root.get()), nullptr);
    EXPECT_EQ(root->getName(), "root");
    EXPECT_EQ(root->getContentSize(), Size(720, 1280));

    Widget* middle = seekWidgetByName<Layout>(root.get(), "middle");
    ASSERT_NE(middle, nullptr);
    EXPECT_NE(seekWidgetByName<Button>(middle, "btnplay"), nullptr);
    EXPECT_NE(seekWidgetByName<Button>(middle, "btnsound"), nullptr);
    EXPECT_NE(seekWidgetByName<ImageView>(root.get(), "Image_4"), nullptr);
    EXPECT_NE(seekWidgetByName<TextAtlas>(root.get(), "curScore"), nullptr);
    // An unknown kind still stands in the tree, as a plain widget.
    Widget* odd = seekWidgetByName(root.get(), "odd");
    ASSERT_NE(odd, nullptr);
    // The typed lookup gives null although a widget of that name exists, because that widget is
    // not a Button.
    EXPECT_EQ(seekWidgetByName<Button>(root.get(), "odd"), nullptr);
    EXPECT_FLOAT_EQ(odd->getPositionX(), 5.0f);
}

TEST_F(LayoutReaderTest, AppliesPositionsAnchorsScalesOrderAndVisibility) {
    const RefPtr<Widget> root = loadMenu();
    ASSERT_NE(root, nullptr);
    auto* middle = seekWidgetByName<Layout>(root.get(), "middle");
    auto* btnplay = seekWidgetByName<Button>(root.get(), "btnplay");
    auto* btnrate = seekWidgetByName<Button>(root.get(), "btnrate");
    auto* btnsound = seekWidgetByName<Button>(root.get(), "btnsound");
    auto* image = seekWidgetByName<ImageView>(root.get(), "Image_4");
    auto* score = seekWidgetByName<TextAtlas>(root.get(), "curScore");
    ASSERT_TRUE(middle && btnplay && btnrate && btnsound && image && score);

    EXPECT_EQ(middle->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(middle->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(middle->getScaleY(), 2.0f);
    // The panel's lower-left corner is at (360 - 200 × 0.5, 640 - 300 × 2) = (260, 40).
    expectNear(middle->convertToWorldSpace({0, 0}), {260, 40});
    // The button stands at (200, 300) in the panel: 260 + 200 × 0.5 = 360 and 40 + 300 × 2 = 640.
    // For btnsound at (100, 500) it is 260 + 50 = 310 and 40 + 1000 = 1040.
    expectNear(btnplay->convertToWorldSpaceAR({0, 0}), {360, 640});
    expectNear(btnsound->convertToWorldSpaceAR({0, 0}), {310, 1040});
    EXPECT_EQ(btnplay->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(btnplay->getContentSize(), Size(100, 50));
    EXPECT_EQ(btnsound->getContentSize(), Size(60, 60));

    EXPECT_TRUE(btnplay->isVisible());
    EXPECT_FALSE(btnrate->isVisible());
    EXPECT_EQ(btnsound->getLocalZOrder(), -1);
    // btnsound comes last in the file, so finding it first shows that children are ordered by z
    // and not by file order.
    EXPECT_EQ(middle->getChildren().front().get(), btnsound) << "lowest z draws first";

    EXPECT_EQ(image->getContentSize(), Size(8, 4)) << "the picture file's size";
    // The parent, top, is at (360, 1200) and unscaled; the omitted x counts as 0 and y is -100,
    // hence 1100.
    expectNear(image->convertToWorldSpaceAR({0, 0}), {360, 1100});
    EXPECT_EQ(score->getString(), "0");
    // One character fills one cell, so the text is 1 × 20 wide and 30 high.
    EXPECT_EQ(score->getContentSize(), Size(20, 30));
}

TEST_F(LayoutReaderTest, ItsButtonsTakeTouchesAndChangePicture) {
    const RefPtr<Widget> root = loadMenu();
    ASSERT_NE(root, nullptr);
    scene->addChild(root, 40);
    auto* btnplay = seekWidgetByName<Button>(root.get(), "btnplay");
    auto* btnrate = seekWidgetByName<Button>(root.get(), "btnrate");
    ASSERT_TRUE(btnplay && btnrate);
    // Both buttons feed the same events list, so the sender is what tells them apart.
    record(*btnplay);
    record(*btnrate);

    // The panel halves x and doubles y: btnplay spans x 335..385, y 590..690 in the world.
    dispatcher().injectTouchBegan(0, {380, 680});
    dispatcher().injectTouchEnded(0, {380, 680});
    // Without the panel's scale the button would span x 310..410 and y 615..665: (380, 680) would
    // miss it and (400, 640) would still be inside. The first Ended and the Canceled therefore
    // both depend on the scale.
    dispatcher().injectTouchBegan(0, {360, 640});
    dispatcher().injectTouchEnded(0, {400, 640}); // beyond its right edge at 385
    EXPECT_EQ(events, (std::vector{Began, Ended, Began, Canceled}));
    EXPECT_EQ(senders.front(), btnplay);

    events.clear();
    // 260 + 200 × 0.5 = 360 and 40 + 100 × 2 = 240. btnplay starts at y 590 and cannot take this
    // touch, so an empty list means the hidden button was passed over.
    dispatcher().injectTouchBegan(0, {360, 240}); // where the hidden btnrate sits
    dispatcher().injectTouchEnded(0, {360, 240});
    EXPECT_TRUE(events.empty());

    auto* btnsound = seekWidgetByName<Button>(root.get(), "btnsound");
    ASSERT_NE(btnsound, nullptr);
    // The file gave this button no size, so it follows its normal picture and the new frame
    // changes 60 × 60 into 100 × 50.
    EXPECT_TRUE(btnsound->loadTextures("play.png", "", ""));
    EXPECT_EQ(btnsound->getNormalPicture(), play);
    EXPECT_EQ(btnsound->getContentSize(), Size(100, 50));
}

// Fields in the file override what the kind gives by default: a button otherwise takes touches and
// follows its picture's size. Giving a width and height also turns that following off.
TEST_F(LayoutReaderTest, TakesKindOverridesForTouchSizeAndEnabled) {
    const RefPtr<Widget> root = LayoutReader::createFromString(R"({"root": {"kind": "Widget",
      "children": [
        {"kind": "ImageView", "name": "tappable", "texture": "sound.png", "touchEnabled": true},
        {"kind": "Button", "name": "inert", "normal": "sound.png", "touchEnabled": false},
        {"kind": "Button", "name": "off", "normal": "sound.png", "disabled": "play.png",
         "enabled": false},
        {"kind": "Button", "name": "sized", "normal": "sound.png", "width": 120, "height": 30}
      ]}})");
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(seekWidgetByName(root.get(), "tappable")->isTouchEnabled());
    EXPECT_FALSE(seekWidgetByName(root.get(), "inert")->isTouchEnabled());
    auto* off = seekWidgetByName<Button>(root.get(), "off");
    ASSERT_NE(off, nullptr);
    EXPECT_FALSE(off->isEnabled());
    EXPECT_EQ(off->getShownPicture(), play);
    auto* sized = seekWidgetByName<Button>(root.get(), "sized");
    ASSERT_NE(sized, nullptr);
    EXPECT_EQ(sized->getContentSize(), Size(120, 30));
    EXPECT_FALSE(sized->isSizeFollowsContent());
}

// A picture that cannot be found is no reason to refuse the layout: the tree is still built with
// names and texts in place, and only the drawing comes out empty.
TEST_F(LayoutReaderTest, MissingPicturesShowNothing) {
    const RefPtr<Widget> root = LayoutReader::createFromString(R"({"root": {"kind": "Layout",
      "background": "gone.png", "children": [
        {"kind": "Button", "name": "b", "normal": "gone.png", "pressed": "gone_too.png"},
        {"kind": "ImageView", "name": "i", "texture": "gone.png", "textureKind": "file"},
        {"kind": "TextAtlas", "name": "t", "charMap": "gone.png", "itemWidth": 10,
         "itemHeight": 10, "text": "12"}
      ]}})");
    ASSERT_NE(root, nullptr);
    scene->addChild(root);
    RecordingSink sink;
    director().drawScene(sink);
    EXPECT_TRUE(sink.draws.empty());
    EXPECT_EQ(seekWidgetByName(root.get(), "b")->getContentSize(), Size(0, 0));
    EXPECT_EQ(seekWidgetByName<TextAtlas>(root.get(), "t")->getString(), "12");
}

TEST_F(LayoutReaderTest, GivesNoLayoutForMissingOrMalformedFiles) {
    EXPECT_EQ(LayoutReader::createFromFile("no_such.ExportJson"), nullptr);
    EXPECT_EQ(LayoutReader::createFromFile(""), nullptr);
    // The contents range from text that is not JSON to sound JSON that lacks a root or has an
    // unaccepted version. The reader answers null here just as it does for a file it cannot find,
    // so a caller needs only one check.
    const std::string contents[] = {
        "",
        "\x89PNG\r\n\x1a\n\0\0\0",
        R"({"root": {"kind": "Layout", "children": [)",
        R"([{"kind": "Layout"}])",
        R"({"version": 9, "root": {"kind": "Layout"}})",
        R"({"designWidth": 720})",
    };
    for (const std::string& content : contents) {
        dir.write("bad.ExportJson", content);
        EXPECT_EQ(LayoutReader::createFromFile("bad.ExportJson"), nullptr) << content;
    }
}

} // namespace
} // namespace eng::test
