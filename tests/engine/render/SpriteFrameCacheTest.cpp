/*
 * Loads sprite sheets into a SpriteFrameCache and checks the frames, the textures behind them and
 * what is refused. Sheets come in two ways: addSpriteFramesWithFile reads a .plist and has to find
 * its picture, while addSpriteFramesWithData takes the XML text and a ready texture. Both fill one
 * table of frames by name, so cases that reuse a name clear it with removeAll first. The pictures
 * are flat colours, which lets one pixel tell which kind of picture was loaded.
 */
#include "engine/render/SpriteFrameCache.h"

#include "support/TempDir.h"

#include "engine/render/Image.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace eng {
namespace {

constexpr Color4B kSheetColour{200, 0, 0, 255};
constexpr Color4B kFallbackColour{0, 200, 0, 255};

// Wraps frame entries and metadata entries into a whole document. Metadata may be empty: a sheet
// without a format entry is still read, with the key names of format 2.
std::string sheet(const std::string& frames, const std::string& metadata) {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>frames</key><dict>)" +
           frames + "</dict><key>metadata</key><dict>" + metadata + "</dict></dict></plist>";
}

// In "turned.png" the size is given as shown, 16 by 8, although the rotated picture takes up 8 by
// 16 in the texture.
const std::string kFormat2Frames = R"(
  <key>cell.png</key><dict>
    <key>frame</key><string>{{2,4},{20,10}}</string>
    <key>offset</key><string>{1,-2}</string>
    <key>rotated</key><false/>
    <key>sourceColorRect</key><string>{{3,0},{20,10}}</string>
    <key>sourceSize</key><string>{24,14}</string>
  </dict>
  <key>turned.png</key><dict>
    <key>frame</key><string>{{30,2},{16,8}}</string>
    <key>offset</key><string>{0,0}</string>
    <key>rotated</key><true/>
    <key>sourceSize</key><string>{16,8}</string>
  </dict>)";

// Format 3 uses other key names for the same facts and can list aliases, further names under which
// the same frame is found.
const std::string kFormat3Frames = R"(
  <key>star.png</key><dict>
    <key>aliases</key><array><string>star-alias.png</string></array>
    <key>spriteOffset</key><string>{-1.5,0.5}</string>
    <key>spriteSize</key><string>{12,20}</string>
    <key>spriteSourceSize</key><string>{14,22}</string>
    <key>textureRect</key><string>{{40,10},{12,20}}</string>
    <key>textureRotated</key><true/>
  </dict>
  <key>plain.png</key><dict>
    <key>spriteOffset</key><string>{0,0}</string>
    <key>spriteSize</key><string>{6,6}</string>
    <key>spriteSourceSize</key><string>{6,6}</string>
    <key>textureRect</key><string>{{0,0},{6,6}}</string>
    <key>textureRotated</key><false/>
  </dict>)";

const std::string kGoodFrame = R"(
  <key>good.png</key><dict>
    <key>frame</key><string>{{0,0},{8,8}}</string>
    <key>offset</key><string>{0,0}</string>
    <key>rotated</key><false/>
    <key>sourceSize</key><string>{8,8}</string>
  </dict>)";

// Builds a frame with one value replaced, so that a refusal can only come from that value.
std::string badFrame(const std::string& key, const std::string& valueXml) {
    std::string frame = "<key>bad.png</key><dict>";
    for (const auto& [k, v] :
         {std::pair<std::string, std::string>{"frame", "<string>{{0,0},{8,8}}</string>"},
          {"offset", "<string>{0,0}</string>"},
          {"rotated", "<false/>"},
          {"sourceSize", "<string>{8,8}</string>"}}) {
        // A key that matches none of the four leaves the frame undamaged, which the control check
        // in the damaged-frames test relies on.
        frame += "<key>" + k + "</key>" + (k == key ? valueXml : v);
    }
    return frame + "</dict>";
}

class SpriteFrameCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Image::filled(64, 32, kSheetColour).savePng(dir.file("sheet.png")));
        ASSERT_TRUE(Image::filled(64, 32, kSheetColour).savePng(dir.file("atlas.png")));
        // This one shares its base name with fallback.plist, which a later test writes to try the
        // lookup by the sheet's own name.
        ASSERT_TRUE(Image::filled(64, 32, kFallbackColour).savePng(dir.file("fallback.png")));
        dir.write("two.plist",
                  sheet(kFormat2Frames, "<key>format</key><integer>2</integer>"
                                        "<key>textureFileName</key><string>sheet.png</string>"));
        // No picture called atlas-{v}.png or three.png is written, so this sheet loads only if
        // realTextureFileName is used.
        dir.write("three.plist", sheet(kFormat3Frames,
                                       "<key>format</key><integer>3</integer>"
                                       "<key>realTextureFileName</key><string>atlas.png</string>"
                                       "<key>textureFileName</key><string>atlas-{v}.png</string>"));
    }

    TempDir dir;
    TextureCache textures;
    // Built from the texture cache, which therefore has to be declared above it.
    SpriteFrameCache frames{textures};
};

// What a loaded frame should hold: rect is the region as it lies in the texture, originalSize the
// picture's size as shown, before trimming.
struct ExpectedFrame {
    const char* sheet;
    const char* name;
    Rect rect;
    bool rotated;
    Vec2 offset;
    Size originalSize;
};

TEST_F(SpriteFrameCacheTest, ReadsFramesOfFormatsTwoAndThree) {
    const ExpectedFrame expected[] = {
        {"two.plist", "cell.png", {2, 4, 20, 10}, false, {1, -2}, {24, 14}},
        // A rotated frame's region in the texture has the shown width and height swapped.
        {"two.plist", "turned.png", {30, 2, 8, 16}, true, {0, 0}, {16, 8}},
        {"three.plist", "star.png", {40, 10, 20, 12}, true, {-1.5f, 0.5f}, {14, 22}},
        {"three.plist", "star-alias.png", {40, 10, 20, 12}, true, {-1.5f, 0.5f}, {14, 22}},
        {"three.plist", "plain.png", {0, 0, 6, 6}, false, {0, 0}, {6, 6}},
    };
    // Both sheets are loaded before any check, so the second must not push out the frames of the
    // first.
    ASSERT_TRUE(frames.addSpriteFramesWithFile(dir.file("two.plist")));
    ASSERT_TRUE(frames.addSpriteFramesWithFile(dir.file("three.plist")));

    for (const ExpectedFrame& e : expected) {
        SCOPED_TRACE(e.name);
        const auto frame = frames.getSpriteFrameByName(e.name);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->rect, e.rect);
        EXPECT_EQ(frame->rotated, e.rotated);
        EXPECT_EQ(frame->offset, e.offset);
        EXPECT_EQ(frame->originalSize, e.originalSize);
        ASSERT_NE(frame->texture, nullptr);
        EXPECT_EQ(frame->texture->width(), 64);
        EXPECT_EQ(frame->texture->pixelAt(1, 1), kSheetColour);
    }
    // Both frames of one sheet share the cached texture.
    EXPECT_EQ(frames.getSpriteFrameByName("cell.png")->texture,
              textures.getTextureForKey(dir.file("sheet.png")));
    EXPECT_EQ(frames.getSpriteFrameByName("missing.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, FindsTheTextureNamedInTheSheetElseTheSheetsOwnName) {
    // Names a texture that is not there: the sheet's own name with .png is used instead.
    dir.write("fallback.plist",
              sheet(kGoodFrame, "<key>textureFileName</key><string>gone.png</string>"));
    // Names nothing at all and has no namesake picture.
    dir.write("orphan.plist", sheet(kGoodFrame, ""));

    ASSERT_TRUE(frames.addSpriteFramesWithFile(dir.file("fallback.plist")));
    EXPECT_EQ(frames.getSpriteFrameByName("good.png")->texture->pixelAt(1, 1), kFallbackColour);

    // Without this, good.png from the first sheet would still be found after the second one fails.
    frames.removeAll();
    EXPECT_FALSE(frames.addSpriteFramesWithFile(dir.file("orphan.plist")));
    EXPECT_EQ(frames.getSpriteFrameByName("good.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, RefusesMissingAndMalformedSheetFiles) {
    dir.write("broken.plist", "<plist><dict><key>frames</key><dict><key>a.png");
    // The frame is good and sheet.png exists, so format 0 is the only reason to refuse this sheet.
    dir.write("format0.plist",
              sheet(kGoodFrame, "<key>format</key><integer>0</integer>"
                                "<key>textureFileName</key><string>sheet.png</string>"));
    // Well-formed, but its root is an array where a dictionary is needed. A picture with the
    // sheet's own name is there, so the texture is not what is lacking.
    dir.write("sheet.plist", "<plist><array/></plist>");

    for (const char* name : {"absent.plist", "broken.plist", "format0.plist", "sheet.plist"}) {
        EXPECT_FALSE(frames.addSpriteFramesWithFile(dir.file(name))) << name;
    }
    EXPECT_EQ(frames.getSpriteFrameByName("good.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, SkipsDamagedFramesAndRefusesASheetWithNoUsableFrame) {
    const auto texture = Texture::fromImage(Image::filled(64, 32, kSheetColour), "t");
    // One fault each: text that is no number, a missing number or brace, a region outside the
    // texture or without width, a value of the wrong type, a negative size. For the right edge, 60
    // + 10 = 70 is more than the width of 64.
    const std::pair<std::string, std::string> damaged[] = {
        {"frame", "<string>{{a,b},{c,d}}</string>"},
        {"frame", "<string>{{0,0},{8}}</string>"},
        {"frame", "<string>{{0,0},{8,8}</string>"},
        {"frame", "<string>{{60,0},{10,10}}</string>"}, // beyond the texture's right edge
        {"frame", "<string>{{0,-1},{8,8}}</string>"},
        {"frame", "<string>{{0,0},{0,8}}</string>"},
        {"frame", "<integer>4</integer>"},
        {"offset", "<string>{1}</string>"},
        {"rotated", "<string>yes</string>"},
        {"sourceSize", "<string>{-8,8}</string>"},
    };
    for (const auto& [key, value] : damaged) {
        SCOPED_TRACE(key + " = " + value);
        // Drops good.png from the round before, so the checks below speak for this round alone.
        frames.removeAll();
        // Alone, the damaged frame leaves the sheet with nothing usable and the call fails. Beside
        // a good frame it is skipped and the call succeeds.
        EXPECT_FALSE(frames.addSpriteFramesWithData(sheet(badFrame(key, value), ""), texture));
        EXPECT_EQ(frames.getSpriteFrameByName("bad.png"), nullptr);

        EXPECT_TRUE(
            frames.addSpriteFramesWithData(sheet(kGoodFrame + badFrame(key, value), ""), texture));
        EXPECT_NE(frames.getSpriteFrameByName("good.png"), nullptr);
        EXPECT_EQ(frames.getSpriteFrameByName("bad.png"), nullptr);
    }
    // The undamaged frame really is accepted, so the cases above test the damage alone.
    EXPECT_TRUE(frames.addSpriteFramesWithData(sheet(badFrame("", ""), ""), texture));
    EXPECT_NE(frames.getSpriteFrameByName("bad.png"), nullptr);
    // A good sheet is still refused when there is no texture for its frames to show.
    EXPECT_FALSE(frames.addSpriteFramesWithData(sheet(kGoodFrame, ""), nullptr));
}

TEST_F(SpriteFrameCacheTest, FramesAddedByHandAndWholeTextureFrames) {
    const auto texture = Texture::fromImage(Image::filled(10, 6, kSheetColour), "t");
    // A whole-texture frame starts at the origin and is neither trimmed nor rotated, so its region
    // and its original size agree.
    const auto whole = SpriteFrame::wholeTexture(texture);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->rect, Rect(0, 0, 10, 6));
    EXPECT_EQ(whole->originalSize, Size(10, 6));
    EXPECT_FALSE(whole->rotated);
    EXPECT_EQ(SpriteFrame::wholeTexture(nullptr), nullptr);

    frames.addSpriteFrame("whole", whole);
    EXPECT_EQ(frames.getSpriteFrameByName("whole"), whole);
    // Adding null under a taken name makes the lookup give null, just as for a name never added.
    frames.addSpriteFrame("whole", nullptr);
    EXPECT_EQ(frames.getSpriteFrameByName("whole"), nullptr);

    // Added again so that removeAll has something to remove.
    frames.addSpriteFrame("whole", whole);
    frames.removeAll();
    EXPECT_EQ(frames.getSpriteFrameByName("whole"), nullptr);
}

// Ties the documentation to the loader: changing the heading, the code block or the values of that
// example can fail this test.
TEST_F(SpriteFrameCacheTest, TheExampleInTheResourceReadmeLoads) {
    std::ifstream in(std::string(BROVIK_SOURCE_DIR) + "/res/README.md");
    ASSERT_TRUE(in) << "res/README.md missing";
    std::stringstream text;
    text << in.rdbuf();
    const std::string readme = text.str();
    const auto section = readme.find("## Sprite sheets (.plist)");
    ASSERT_NE(section, std::string::npos);
    // The first XML block after the heading is taken. Its opening mark with the line break is 7
    // characters long, which is the 7 added and subtracted below.
    const auto begin = readme.find("```xml\n", section);
    // If no block was found, begin is npos and begin + 7 wraps around to 6. The search then merely
    // starts near the top of the text, and the assertion on begin still fails.
    const auto end = readme.find("```", begin + 7);
    ASSERT_NE(begin, std::string::npos);
    ASSERT_NE(end, std::string::npos);

    // The texture must be large enough for the example's regions, as a frame reaching past its
    // edge is skipped. The button alone extends to x = 84 + 60 = 144 and y = 2 + 120 = 122.
    const auto texture = Texture::fromImage(Image::filled(256, 256, kSheetColour), "ui.png");
    ASSERT_TRUE(frames.addSpriteFramesWithData(readme.substr(begin + 7, end - begin - 7), texture));
    const auto button = frames.getSpriteFrameByName("button_ok.png");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->rotated);
    // The button is stored turned, so this 60 by 120 region is shown as 120 by 60.
    EXPECT_EQ(button->rect, Rect(84, 2, 60, 120));
    EXPECT_NE(frames.getSpriteFrameByName("cell_red.png"), nullptr);
}

} // namespace
} // namespace eng
