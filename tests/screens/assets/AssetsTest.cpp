// Every asset the game names, loaded through the engine from the committed res/ folders: a
// missing, misnamed or malformed asset fails here rather than showing nothing in the game.

#include "screens/assets/AssetFixture.h"
#include "screens/assets/WorldBox.h"
#include "services/manager/SaveNoticeMessages.h"

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureData.h"
#include "engine/armature/ArmatureFile.h"
#include "engine/director/ManualClock.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutParser.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/WidgetLookup.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace assets_test {
namespace {

using eng::SpriteFrameCache;
using eng::TextureCache;

// Looks only in the frame cache, which SetUp leaves empty, so every name gives false until
// loadSheet() has run. Tests that ask for frames call that first.
bool isFrame(const std::string& name) {
    return SpriteFrameCache::getInstance().getSpriteFrameByName(name) != nullptr;
}

// Probes by loading: a name passes only if the texture cache hands back a texture for it, not
// merely because a file of that name exists.
bool isPictureFile(const std::string& name) {
    return TextureCache::getInstance().addImage(name) != nullptr;
}

// A picture named in a layout or animation: a frame of the loaded sheet, else a file.
bool isPicture(const std::string& name) {
    // The cache is asked first, so a file is loaded only for a name that is not a frame.
    return isFrame(name) || isPictureFile(name);
}

// Pictures -----------------------------------------------------------------------------------

struct PictureFile {
    const char* name;
    // What the code relies on; 0 = any.
    int width;
    int height;
    // Or at least that size.
    bool atLeast = false;
};

// The background must cover the 720 x 1280 design area (it is scaled up on taller screens);
// the frame is centred over the board's geometry; the tiles and the block frames follow the
// 82 pitch; the mask is scaled by visible height / 128; the atlases hold ten 28 x 34 digits.
const PictureFile kPictureFiles[] = {
    {"dongri_kaisjiem.jpg", 720, 1280, true},
    {"dongri_youxi.png", 720, 1280},
    {"bottom_pannel.png", 720, 0},
    {"gridbg.png", 82, 82},
    {"gridbg2.png", 82, 82},
    {"blackmask.png", 0, 128},
    {"jiahao_shuzi_28034.png", 280, 34},
    {"shuzi_28034.png", 280, 34},
};

using AssetsTest = AssetFixture;

TEST_F(AssetsTest, EveryPictureFileLoadsWithTheSizeTheCodeAssumes) {
    for (const PictureFile& file : kPictureFiles) {
        SCOPED_TRACE(file.name);
        const auto texture = TextureCache::getInstance().addImage(file.name);
        ASSERT_NE(texture, nullptr);
        // For a picture that only has to cover an area the sizes are lower bounds, so a background
        // of 800 x 1400 would pass. The continue skips the exact checks below.
        if (file.atLeast) {
            EXPECT_GE(texture->width(), file.width);
            EXPECT_GE(texture->height(), file.height);
            continue;
        }
        // A 0 in the table leaves that side unchecked: bottom_pannel.png is held to its width of
        // 720 only, blackmask.png to its height of 128 only.
        if (file.width > 0) {
            EXPECT_EQ(texture->width(), file.width);
        }
        if (file.height > 0) {
            EXPECT_EQ(texture->height(), file.height);
        }
    }
}

// Names are gathered first, 9 blocks, 6 sprites and 9 single pictures, and then checked with
// EXPECT, so one run reports every missing frame and not just the first.
TEST_F(AssetsTest, TheSheetHasEveryFrameTheCodeNames) {
    loadSheet();
    std::vector<std::string> names;
    for (int i = 0; i <= 8; ++i) {
        names.push_back("s" + std::to_string(i) + ".png");
    }
    for (int i = 1; i <= 6; ++i) {
        names.push_back("sprite" + std::to_string(i) + ".png");
    }
    for (const char* name : {"jiahao.png", "over_brovik.png", "sound_brovik.png",
                             "no_sound_brovik.png", "music_brovik.png", "no_music_brovik.png",
                             "quit_yes.png", "quit_no.png", "quitgame.png"}) {
        names.emplace_back(name);
    }
    for (const std::string& name : names) {
        EXPECT_TRUE(isFrame(name)) << name;
    }
    // Blocks are placed by their lower-left corner on the cell's; the cell's size is read
    // from sprite1.
    for (int i = 0; i <= 8; ++i) {
        const auto frame =
            SpriteFrameCache::getInstance().getSpriteFrameByName("s" + std::to_string(i) + ".png");
        // Stops the test, unlike the check in the loop above, because the next line dereferences
        // the frame.
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->originalSize, eng::Size(82, 82)) << i;
    }
    const auto cell = SpriteFrameCache::getInstance().getSpriteFrameByName("sprite1.png");
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->originalSize, eng::Size(82, 82));
}

// The quit dialog swaps its pictures into widgets laid out for the rating prompt's.
TEST_F(AssetsTest, QuitPicturesMatchTheRatingPicturesTheyReplace) {
    loadSheet();
    // Each pair holds the quit picture first and the rating picture it stands in for second. Only
    // the sizes are compared, since the widgets keep the geometry they were laid out with.
    const std::pair<const char*, const char*> swaps[] = {{"quitgame.png", "rate_panel.png"},
                                                         {"quit_yes.png", "btn_rate_yes.png"},
                                                         {"quit_no.png", "btn_rate_no.png"}};
    for (const auto& [quit, rate] : swaps) {
        const auto a = SpriteFrameCache::getInstance().getSpriteFrameByName(quit);
        const auto b = SpriteFrameCache::getInstance().getSpriteFrameByName(rate);
        ASSERT_NE(a, nullptr) << quit;
        ASSERT_NE(b, nullptr) << rate;
        EXPECT_EQ(a->originalSize, b->originalSize) << quit;
    }
}

// Every message of the save notice has its picture, which fits the strip at the scale the
// notice draws it: without it, a system with no font would show the strip with nothing in it.
TEST_F(AssetsTest, EverySaveNoticeMessageHasAPictureThatFitsTheStrip) {
    // Collects the pictures measured in the loop below, so that the later checks can tell whether
    // the picture chosen for a given problem was among them.
    std::set<std::string> pictures;
    for (const NoticePicture& notice : saveNoticePictures()) {
        SCOPED_TRACE(notice.picture);
        pictures.insert(notice.picture);
        const auto texture = TextureCache::getInstance().addImage(notice.picture);
        ASSERT_NE(texture, nullptr);
        // The strip is 44 high and leaves 12 on either side of 720.
        EXPECT_LE(static_cast<float>(texture->width()) / kNoticePictureScale, 720.0f - 24.0f);
        // Dividing by the scale turns pixels into design units. In those units a picture may be at
        // most 696 wide and must be between 20 and 44 high.
        EXPECT_LE(static_cast<float>(texture->height()) / kNoticePictureScale, 44.0f);
        // The lower bound catches a picture that fits the strip only because it is tiny.
        EXPECT_GE(static_cast<float>(texture->height()) / kNoticePictureScale, 20.0f);
    }
    // Walks the enumerators by value with both ends included. A problem added before DiskFull or
    // after CannotOpen would not be visited, so the bounds must move with the enum.
    for (int i = static_cast<int>(eng::StoreProblem::DiskFull);
         i <= static_cast<int>(eng::StoreProblem::CannotOpen); ++i) {
        // A set holds a name at most once, so a count of 1 means the picture was measured above
        // and 0 means the notice list lacks it.
        EXPECT_EQ(pictures.count(notSavingPicture(static_cast<eng::StoreProblem>(i))), 1u) << i;
    }
    EXPECT_EQ(pictures.count(kDamagedKeptPicture), 1u);
}

// Layouts ------------------------------------------------------------------------------------

enum class Kind { Button, ImageView, TextAtlas, Layout, Any };

// A widget the game looks up by name, with the type it must have. Kind::Any stands for a widget of
// which only the presence is checked.
struct NamedWidget {
    const char* name;
    Kind kind;
};

struct LayoutFile {
    const char* file;
    std::vector<NamedWidget> widgets;
};

// Shared by the test of the named widgets and the strict reading test, so a layout added here gets
// both. Names need to be unique only within one layout: btnplay occurs in three of them.
const LayoutFile kLayouts[] = {
    {"game.ExportJson",
     {{"topleft", Kind::Any},
      {"topmiddle", Kind::Any},
      {"topright", Kind::Any},
      {"btnprev", Kind::Button},
      {"btnreplay", Kind::Button},
      {"curScore", Kind::TextAtlas},
      {"maxScore_dongri", Kind::TextAtlas}}},
    {"login.ExportJson",
     {{"top", Kind::Any},
      {"middle", Kind::Layout},
      {"Image_4", Kind::ImageView},
      {"btnplay", Kind::Button},
      {"btnplay_bomb", Kind::Button},
      {"btnsound", Kind::Button},
      {"btnmusic", Kind::Button},
      {"btnpaihang", Kind::Button},
      {"btnrate", Kind::Button}}},
    {"pause.ExportJson",
     {{"btnplay", Kind::Button}, {"btnreplay", Kind::Button}, {"btnhome", Kind::Button}}},
    {"over.ExportJson",
     {{"btnplay", Kind::Button},
      {"btnreplay", Kind::Button},
      {"btnhome", Kind::Button},
      {"curScore", Kind::TextAtlas},
      {"maxScore", Kind::TextAtlas}}},
    {"common_sure.ExportJson",
     {{"btnyes", Kind::Button}, {"btnno", Kind::Button}, {"Image_1", Kind::ImageView}}},
};

// Turns the kind, known only at run time, into the template argument of the lookup. A new Kind
// needs its own case here, or its widgets fail through the final return.
bool hasKind(eng::Widget* root, const NamedWidget& widget) {
    switch (widget.kind) {
    case Kind::Button:
        return eng::seekWidgetByName<eng::Button>(root, widget.name) != nullptr;
    case Kind::ImageView:
        return eng::seekWidgetByName<eng::ImageView>(root, widget.name) != nullptr;
    case Kind::TextAtlas:
        return eng::seekWidgetByName<eng::TextAtlas>(root, widget.name) != nullptr;
    case Kind::Layout:
        return eng::seekWidgetByName<eng::Layout>(root, widget.name) != nullptr;
    // The untyped lookup asks for the name alone.
    case Kind::Any:
        return eng::seekWidgetByName(root, widget.name) != nullptr;
    }
    // Each enumerator returns inside the switch, so this is reached only by a value outside the
    // enum. It also gives the function a result on the path after the switch.
    return false;
}

TEST_F(AssetsTest, EveryLayoutHasItsNamedWidgetsOfTheRightKind) {
    loadSheet();
    for (const LayoutFile& layout : kLayouts) {
        SCOPED_TRACE(layout.file);
        const auto root = eng::LayoutReader::createFromFile(layout.file);
        // Ends the whole test, so layouts later in the table are not looked at after one fails to
        // build. A missing widget below is only noted and the loop goes on.
        ASSERT_NE(root, nullptr);
        for (const NamedWidget& widget : layout.widgets) {
            EXPECT_TRUE(hasKind(root.get(), widget)) << widget.name;
        }
    }
}

// Visits a widget before its children, depth first, and hands the visitor a path made of the names
// on the way down. Started with an empty path, a root "a" with a child "b" is visited as "/a" and
// then "/a/b", which lets a failure say where in the layout it lies.
void forEachWidget(const eng::WidgetDesc& widget, const std::string& path,
                   const std::function<void(const eng::WidgetDesc&, const std::string&)>& visit) {
    const std::string here = path + "/" + widget.name;
    visit(widget, here);
    for (const eng::WidgetDesc& child : widget.children) {
        forEachWidget(child, here, visit);
    }
}

// Read strictly: a key the reader does not know or a value it replaced by a default would be
// a layout that does not look the way it was written.
TEST_F(AssetsTest, LayoutsReadCleanlyAndEveryPictureTheyNameExists) {
    loadSheet();
    for (const LayoutFile& layout : kLayouts) {
        SCOPED_TRACE(layout.file);
        // Parses the text directly instead of building widgets with LayoutReader, because the
        // parse result carries the error and the warnings this test is about.
        const auto text = files().getStringFromFile(layout.file);
        ASSERT_TRUE(text.has_value());
        const eng::LayoutParseResult parsed = eng::parseLayout(*text);
        ASSERT_TRUE(parsed.layout.has_value()) << parsed.error;
        // The streamed part of a gtest check is evaluated only on failure, so front() is never
        // called on an empty list.
        EXPECT_TRUE(parsed.warnings.empty()) << parsed.warnings.front();
        int pictures = 0;
        forEachWidget(
            parsed.layout->root, "", [&](const eng::WidgetDesc& w, const std::string& at) {
                // Goes over pointers to the four names so that no string is copied. A widget need
                // not use all of them, hence the skip of empty ones.
                for (const std::string* name : {&w.texture, &w.normal, &w.pressed, &w.disabled}) {
                    if (name->empty()) {
                        continue;
                    }
                    ++pictures;
                    // Follows the kind the layout declares rather than trying both as isPicture()
                    // does: a name declared as a frame must fail even if a file of that name
                    // exists.
                    const bool found = w.textureKind == eng::TextureKind::Frame
                                           ? isFrame(*name)
                                           : isPictureFile(*name);
                    EXPECT_TRUE(found) << at << ": " << *name;
                }
                if (w.kind == eng::WidgetKind::TextAtlas) {
                    // A failed ASSERT leaves only this lambda, so the walk continues with the next
                    // widget. It also keeps the map from being dereferenced below when the picture
                    // did not load.
                    ASSERT_TRUE(isPictureFile(w.charMap)) << at << ": " << w.charMap;
                    // Digits "0".."9" must all be in the map.
                    const auto map = TextureCache::getInstance().addImage(w.charMap);
                    // The two sizes are divisors in the glyph count, so zero must stop here.
                    ASSERT_GT(w.itemWidth, 0) << at;
                    ASSERT_GT(w.itemHeight, 0) << at;
                    // Each side is divided on its own, so a partly cut glyph does not count: a 280
                    // x 34 map with 28 x 34 items gives 10 * 1 = 10, but one 279 wide gives only
                    // 9.
                    const int glyphs =
                        (map->width() / w.itemWidth) * (map->height() / w.itemHeight);
                    EXPECT_EQ(w.startChar, '0') << at;
                    EXPECT_GE(glyphs, 10) << at;
                }
            });
        // Without a single picture named, the checks in the walk would pass with nothing tested.
        EXPECT_GT(pictures, 0);
    }
}

// Animations ---------------------------------------------------------------------------------

struct ExpectedMovement {
    const char* armature;
    const char* movement;
    bool loop;
};

// The loop flag is used twice: it must match the flag in the animation file, and it selects the
// movements whose ends must join.
const ExpectedMovement kMovements[] = {
    {"brovikxiaochu", "Animation1", false}, // the burst of a cleared cell
    {"bombtexiao", "Animation1", true},     // armed, idling
    {"bombtexiao", "Animation2", true},     // warning
    {"bombtexiao", "Animation3", false},    // explosion
};

TEST_F(AssetsTest, AnimationFilesReadCleanly) {
    for (const char* file : {"brovikxiaochu.ExportJson", "bombtexiao.ExportJson"}) {
        SCOPED_TRACE(file);
        const auto text = files().getStringFromFile(file);
        ASSERT_TRUE(text.has_value());
        // Parsed apart from the ArmatureDataManager, so that the problems the reader noted can be
        // inspected.
        const eng::ArmatureFile parsed = eng::ArmatureFile::parse(*text);
        EXPECT_EQ(parsed.armatures.size(), 1u);
        EXPECT_TRUE(parsed.problems.empty()) << parsed.problems.front();
    }
}

TEST_F(AssetsTest, EveryAnimationHasItsMovementsAndPictures) {
    loadSheet();
    loadAnimations();
    for (const ExpectedMovement& expected : kMovements) {
        SCOPED_TRACE(std::string(expected.armature) + " " + expected.movement);
        // The lookup is by armature name, not by file name, so a file that loads but holds an
        // armature under another name fails here.
        const auto data =
            eng::ArmatureDataManager::getInstance().getArmatureData(expected.armature);
        ASSERT_NE(data, nullptr);
        const eng::MovementData* movement = data->findMovement(expected.movement);
        ASSERT_NE(movement, nullptr);
        // Checked in both directions: an explosion that loops is as wrong as an idle bomb that
        // stops.
        EXPECT_EQ(movement->loop, expected.loop);
        // Bones belong to the armature and not to one movement, so this covers each picture it can
        // show. For bombtexiao the same bones are gone through once per movement.
        for (const eng::BoneData& bone : data->bones) {
            for (const std::string& display : bone.displays) {
                EXPECT_TRUE(isPicture(display)) << bone.name << ": " << display;
            }
        }
    }
}

// The screen removes a clear burst 0.5 s after starting it.
TEST_F(AssetsTest, TheClearBurstEndsBeforeTheScreenRemovesIt) {
    loadAnimations();
    const auto data = eng::ArmatureDataManager::getInstance().getArmatureData("brovikxiaochu");
    ASSERT_NE(data, nullptr);
    const eng::MovementData* burst = data->findMovement("Animation1");
    ASSERT_NE(burst, nullptr);
    // The transition is counted in frames, so dividing by fps gives seconds. A transition of 6 at
    // 60 frames a second takes 0.1 s and leaves the movement less than 0.4 s.
    EXPECT_LT(burst->durationSeconds() + burst->transition / burst->fps, 0.5);
}

// Looping movements come back to their first pose, so the loop shows no jump.
TEST_F(AssetsTest, LoopingMovementsJoinWithoutAJump) {
    loadAnimations();
    for (const ExpectedMovement& expected : kMovements) {
        if (!expected.loop) {
            continue;
        }
        SCOPED_TRACE(std::string(expected.armature) + " " + expected.movement);
        const auto data =
            eng::ArmatureDataManager::getInstance().getArmatureData(expected.armature);
        ASSERT_NE(data, nullptr);
        const eng::MovementData* movement = data->findMovement(expected.movement);
        ASSERT_NE(movement, nullptr);
        // Tracks are matched to bones by index, and the shorter list ends the loop, so neither is
        // read past its end.
        for (std::size_t b = 0; b < data->bones.size() && b < movement->tracks.size(); ++b) {
            const eng::BonePose& rest = data->bones[b].rest;
            // Both ends are sampled against the same rest pose, so a difference between them can
            // come only from the track.
            const eng::BonePose first = movement->tracks[b].sample(0.0f, rest);
            const eng::BonePose last =
                movement->tracks[b].sample(static_cast<float>(movement->duration), rest);
            SCOPED_TRACE(data->bones[b].name);
            EXPECT_NEAR(first.position.x, last.position.x, 0.01f);
            EXPECT_NEAR(first.position.y, last.position.y, 0.01f);
            EXPECT_NEAR(first.scaleX, last.scaleX, 0.001f);
            EXPECT_NEAR(first.scaleY, last.scaleY, 0.001f);
            // Angles a whole turn apart look the same: 0 and 360 give a remainder of 0 and pass,
            // while 0 and 359 give 1 and fail.
            EXPECT_NEAR(std::remainder(first.rotation - last.rotation, 360.0f), 0.0f, 0.01f);
            EXPECT_NEAR(first.opacity, last.opacity, 0.5f);
        }
    }
}

// Played on the game's clock: what each bone shows, frame by frame.
class AssetAnimationTest : public AssetFixture {
protected:
    // The base SetUp must come first because it empties the caches that the two loads then fill.
    // The view has to be in place before the scene runs in it.
    void SetUp() override {
        AssetFixture::SetUp();
        loadSheet();
        loadAnimations();
        useFrame(720, 1280);
        scene = eng::Scene::create();
        director().runWithScene(scene);
    }
    void TearDown() override {
        // Lets go of the fixture's own reference before the base class resets the engine, so the
        // scene is not held beyond that reset.
        scene.reset();
        AssetFixture::TearDown();
    }

    // Puts the armature at the centre of the 720 x 1280 design area and into the running scene,
    // where advancing the director moves it. The returned reference keeps the node usable after it
    // is taken out of the scene.
    eng::RefPtr<eng::Armature> start(const char* armature, const char* movement) {
        auto node = eng::Armature::create(armature);
        node->setPosition(360, 640);
        scene->addChild(node);
        node->getAnimation()->play(movement);
        return node;
    }

    // The most opaque bone that shows a picture.
    static int brightestBone(const eng::Armature& armature) {
        // Starting from 0 means that a result of 0 proves every bone with a picture to be fully
        // transparent. Bones without displays are left out, as they have nothing to show.
        int most = 0;
        for (const eng::BoneData& bone : armature.getArmatureData()->bones) {
            const eng::Node* node = armature.getBone(bone.name);
            if (node != nullptr && !bone.displays.empty()) {
                most = std::max(most, static_cast<int>(node->getDisplayedOpacity()));
            }
        }
        return most;
    }

    void advanceFrames(int count) {
        // The clock lives for one call only, while the progress stays in the director and its
        // scene, so successive calls add up.
        eng::ManualClock clock(director());
        clock.advanceFrames(count);
    }

    eng::RefPtr<eng::Scene> scene;
};

TEST_F(AssetAnimationTest, TheClearBurstShowsThenFadesOutCompletely) {
    const auto burst = start("brovikxiaochu", "Animation1");
    advanceFrames(3);
    EXPECT_GT(brightestBone(*burst), 200);
    // Still on the screen for 0.5 s: nothing may show once it has played.
    advanceFrames(26);
    // 29 frames have run by now, 3 and then 26. At 60 frames a second that is just short of the
    // 0.5 s after which the burst is removed.
    EXPECT_FALSE(burst->getAnimation()->isPlaying());
    EXPECT_EQ(brightestBone(*burst), 0);
}

TEST_F(AssetAnimationTest, TheExplosionEndsWithTheBombGone) {
    const auto bomb = start("bombtexiao", "Animation1");
    advanceFrames(30);
    EXPECT_EQ(brightestBone(*bomb), 255);
    // Switches the movement on the same node while the idle loop is still playing, so the
    // explosion starts from an armed bomb.
    bomb->getAnimation()->play("Animation3");
    advanceFrames(8);
    EXPECT_GT(brightestBone(*bomb), 200); // the fire
    advanceFrames(120);
    EXPECT_FALSE(bomb->getAnimation()->isPlaying());
    // The maximum is taken over all bones with a picture, so neither the bomb nor any part of the
    // fire may be left.
    EXPECT_EQ(brightestBone(*bomb), 0);
}

// The cell draws the bomb at 1.24 on its 82 units: the bomb itself must stay within about 66
// units of its own (the warning glow and the fuse spark may spill over). Its picture is 64
// units (ball and fuse 57 of them), so it may swell by a tenth and sway a few degrees.
TEST_F(AssetAnimationTest, TheArmedAndWarningBombFitItsCell) {
    for (const char* movement : {"Animation1", "Animation2"}) {
        SCOPED_TRACE(movement);
        const auto bomb = start("bombtexiao", movement);
        const eng::Node* body = bomb->getBone("body");
        ASSERT_NE(body, nullptr);
        float widest = 0.0f;
        for (int frame = 0; frame < 120; ++frame) {
            advanceFrames(1);
            const eng::Rect box = worldBox(*body);
            // Keeps the largest side seen in any frame, so a swell that lasts a single frame
            // counts.
            widest = std::max({widest, box.size.width, box.size.height});
            // The armature stands at (360, 640), so these two checks bound how far the middle of
            // the body may wander in each frame: 6 units sideways and 8 up or down.
            EXPECT_NEAR(box.origin.x + box.size.width * 0.5f, 360.0f, 6.0f) << frame;
            EXPECT_NEAR(box.origin.y + box.size.height * 0.5f, 640.0f, 8.0f) << frame;
        }
        // Fails if the body never had a box of sensible size, which the upper bound alone would
        // let through.
        EXPECT_GT(widest, 50.0f);
        // The box is that of the whole 64 unit picture. Swollen by a tenth it is 70.4, and swaying
        // widens it a little more. The ball and fuse inside, 57 units, reach about 62.7 and so
        // stay within the 66.
        EXPECT_LE(widest, 76.0f);
        EXPECT_TRUE(bomb->getAnimation()->isPlaying()); // loops
        // Takes the bomb out of the scene, which both rounds share, before the next movement
        // starts.
        bomb->removeFromParent();
    }
}

TEST_F(AssetAnimationTest, TheWarningGlows) {
    const auto bomb = start("bombtexiao", "Animation2");
    const eng::Node* glow = bomb->getBone("warning");
    ASSERT_NE(glow, nullptr);
    // Takes the peak over 40 frames, because the strength of the glow in any single frame depends
    // on where in the movement it falls.
    int brightest = 0;
    for (int frame = 0; frame < 40; ++frame) {
        advanceFrames(1);
        brightest = std::max(brightest, static_cast<int>(glow->getDisplayedOpacity()));
    }
    EXPECT_GT(brightest, 180);
}

// Sounds -------------------------------------------------------------------------------------

struct Sound {
    const char* name;
    double minSeconds;
    double maxSeconds;
};

// Used by both sound tests. The two numbers are the shortest and longest length accepted, in
// seconds, with both ends included.
const Sound kSounds[] = {
    {"bg.mp3", 29.0, 31.0},         {"button.mp3", 0.01, 0.5},   {"tilewind.mp3", 0.1, 1.5},
    {"movesuccess.mp3", 0.02, 0.5}, {"movefail.mp3", 0.05, 1.0}, {"crushline.mp3", 0.1, 1.5},
    {"GameOver.mp3", 0.5, 4.0},     {"highscore.mp3", 0.5, 4.0}, {"bomb.mp3", 0.2, 2.0},
};

// SDL2_mixer on SDL's dummy audio driver, which needs no sound card.
class AssetSoundTest : public AssetFixture {
protected:
    void SetUp() override {
        AssetFixture::SetUp();
        // The last argument 0 means do not overwrite: a driver already chosen in the environment
        // is kept.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        // Set as soon as the subsystem is up, because gtest runs TearDown even when a later ASSERT
        // ends SetUp, and the subsystem must then still be closed.
        audioStarted_ = true;
        ASSERT_NE(Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3, 0) << Mix_GetError();
        // A failure to open is recorded rather than asserted, and the test that needs the device's
        // format skips itself.
        deviceOpen_ = Mix_OpenAudio(44100, AUDIO_S16SYS, 1, 1024) == 0;
    }
    // Undoes SetUp in reverse, each step only if its counterpart succeeded: device, mixer, SDL
    // audio, then the engine and search paths.
    void TearDown() override {
        if (deviceOpen_) {
            Mix_CloseAudio();
        }
        if (audioStarted_) {
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
        AssetFixture::TearDown();
    }

    bool deviceOpen_ = false;
    bool audioStarted_ = false;
};

TEST_F(AssetSoundTest, EverySoundIsAnMp3OfItsLength) {
    for (const Sound& sound : kSounds) {
        SCOPED_TRACE(sound.name);
        // The mixer opens plain paths and knows nothing of the engine's search paths, so the name
        // is resolved first.
        const std::string path = files().fullPathForFilename(sound.name);
        ASSERT_FALSE(path.empty());
        Mix_Music* music = Mix_LoadMUS(path.c_str());
        ASSERT_NE(music, nullptr) << Mix_GetError();
        EXPECT_EQ(Mix_GetMusicType(music), MUS_MP3);
        // SDL_mixer reports an unknown duration as -1, which fails the lower bound since every
        // minimum is positive.
        const double seconds = Mix_MusicDuration(music);
        EXPECT_GE(seconds, sound.minSeconds);
        EXPECT_LE(seconds, sound.maxSeconds);
        Mix_FreeMusic(music);
    }
}

// Effects are decoded whole; each must start at once, with no silence before it.
TEST_F(AssetSoundTest, EveryEffectDecodesAndStartsAtOnce) {
    if (!deviceOpen_) {
        GTEST_SKIP() << "no audio device, not even the dummy one: " << Mix_GetError();
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    // Asks what the device actually runs at, since chunks are converted to that format on loading.
    // A result of 0 would mean that no device is open.
    ASSERT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0);
    // The samples are read as 16 bit integers below, which holds only for this format.
    ASSERT_EQ(format, AUDIO_S16SYS);
    for (const Sound& sound : kSounds) {
        SCOPED_TRACE(sound.name);
        const std::string path = files().fullPathForFilename(sound.name);
        // Despite its name, the call decodes the other formats the mixer supports too, MP3
        // included.
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        ASSERT_NE(chunk, nullptr) << Mix_GetError();
        const auto* samples = reinterpret_cast<const std::int16_t*>(chunk->abuf);
        // alen is in bytes, so the division gives the number of samples, those of all channels
        // together.
        const std::size_t count = chunk->alen / sizeof(std::int16_t);
        EXPECT_GT(count, 0u);
        // The loudest sample of the first 20 ms is above -40 dBFS.
        const std::size_t head =
            std::min(count, static_cast<std::size_t>(frequency * channels / 50));
        int peak = 0;
        // At 44100 Hz and one channel, head is 44100 / 50 = 882 samples. A shorter sound lowers it
        // to its own length, so the loop stays inside the buffer.
        for (std::size_t i = 0; i < head; ++i) {
            peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
        }
        // -40 dB is a hundredth of full scale, and 32768 / 100 is about 328.
        EXPECT_GT(peak, 328);
        Mix_FreeChunk(chunk);
    }
}

// The source ---------------------------------------------------------------------------------

// Every asset name written out in the game's code (quoted literals in app/, services/ and screens/)
// is one of the committed assets, so a misspelt name in the code fails too.
TEST_F(AssetsTest, EveryAssetNameInTheCodeExists) {
    loadSheet();
    // The raw string needs the delimiter "re" because the pattern itself contains a closing
    // bracket followed by a quote. Only whole names in quotes match: one put together at run time,
    // such as "s" + number + ".png", is not found here and is covered by the sheet test. Quoted
    // names in source comments do count.
    const std::regex literal(R"re("([A-Za-z0-9_]+\.(png|jpg|mp3|ExportJson|plist))")re");
    std::set<std::string> names;
    for (const char* folder : {"/app", "/services", "/screens"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(
                 BROVIK_SOURCE_DIR + std::string(folder))) {
            const auto extension = entry.path().extension();
            if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) {
                continue;
            }
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            // Must be a named string that outlives the loop, since the regex iterators point into
            // it.
            const std::string source = text.str();
            for (std::sregex_iterator it(source.begin(), source.end(), literal), end; it != end;
                 ++it) {
                // Group 1 is the name without its quotes, and the set drops repeats across files.
                names.insert((*it)[1].str());
            }
        }
    }
    // Guards against a scan that found next to nothing, after which the loop below would pass
    // without checking much.
    EXPECT_GT(names.size(), 20u);
    for (const std::string& name : names) {
        const std::string extension = std::filesystem::path(name).extension().string();
        // Pictures may be frames of the sheet or files of their own. Sounds, layouts and sheets
        // can only be files, and for those being found on the search paths is enough here.
        if (extension == ".png" || extension == ".jpg") {
            EXPECT_TRUE(isPicture(name)) << name;
        } else {
            EXPECT_TRUE(files().isFileExist(name)) << name;
        }
    }
}

} // namespace
} // namespace assets_test
