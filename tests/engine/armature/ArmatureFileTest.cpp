/*
 * Parses the text of animation files and checks the resulting armatures, bones, movements and
 * keys. Parsing returns both the usable armatures and a list of problems, so most tests look at
 * what was kept as well as at what was reported. Damage is contained in steps: a bad bone costs
 * its armature, a bad movement only itself. Two helpers wrap a damaged piece in otherwise good
 * text to prove that its neighbours survive.
 */
#include "engine/armature/ArmatureFile.h"

#include "engine/armature/ArmatureData.h"
#include "engine/armature/ArmatureTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace eng {
namespace {

using test::kBombFixture;

TEST(ArmatureFileTest, ReadsBonesWithTheirParentsPicturesAndRestPoses) {
    const ArmatureFile file = ArmatureFile::parse(kBombFixture);
    // The message is evaluated only when the check fails, so front is not called on an empty list.
    EXPECT_TRUE(file.problems.empty()) << file.problems.front();
    ASSERT_EQ(file.armatures.size(), 1u);
    const ArmatureData& bomb = *file.armatures.front();
    EXPECT_EQ(bomb.name, "bomb");
    ASSERT_EQ(bomb.bones.size(), 4u);

    const BoneData& body = bomb.bones[0];
    EXPECT_EQ(body.parent, BoneData::kNoParent);
    EXPECT_EQ(body.z, 1);
    EXPECT_EQ(body.anchor, Vec2(0.5f, 0.5f));
    // The picture a movement switches to belongs to the bone as well.
    EXPECT_EQ(body.displays, (std::vector<std::string>{"body.png", "burst.png"}));
    // An index into the bone's own picture list, so 0 means "body.png".
    EXPECT_EQ(body.rest.display, 0);

    const BoneData& fuse = bomb.bones[1];
    // A parent is an index into the bone list: 0 is the body and, for the spark below, 1 is the
    // fuse.
    EXPECT_EQ(fuse.parent, 0);
    EXPECT_EQ(fuse.anchor, Vec2(0.5f, 0.0f));
    EXPECT_EQ(fuse.rest.position, Vec2(0.0f, 20.0f));

    const BoneData& spark = bomb.bones[2];
    EXPECT_EQ(spark.parent, 1);
    EXPECT_EQ(spark.z, -1);
    EXPECT_TRUE(spark.displays.empty());
    // A bone without pictures has no valid index, hence the special value.
    EXPECT_EQ(spark.rest.display, BonePose::kNoDisplay);
    EXPECT_EQ(spark.rest.opacity, 0.0f);

    // "scale" sets both axes.
    const BoneData& ring = bomb.bones[3];
    EXPECT_EQ(ring.rest.position, Vec2(5.0f, 6.0f));
    EXPECT_EQ(ring.rest.rotation, 30.0f);
    EXPECT_EQ(ring.rest.scaleX, 0.5f);
    EXPECT_EQ(ring.rest.scaleY, 0.5f);
    EXPECT_EQ(ring.rest.opacity, 255.0f);
}

TEST(ArmatureFileTest, ReadsMovementSettingsWithTheirDefaults) {
    const auto bomb = test::parseFirstArmature(kBombFixture);
    ASSERT_TRUE(bomb);
    struct Expected {
        const char* name;
        int duration;
        float fps;
        bool loop;
        int transition;
    };
    for (const Expected& e :
         {Expected{"blast", 30, 60.0f, false, 0}, Expected{"idle", 30, 60.0f, true, 0},
          // No duration given: the last key's frame.
          Expected{"slow", 15, 30.0f, false, 0}, Expected{"fadeIn", 20, 60.0f, false, 10}}) {
        SCOPED_TRACE(e.name);
        const MovementData* movement = bomb->findMovement(e.name);
        ASSERT_NE(movement, nullptr);
        EXPECT_EQ(movement->duration, e.duration);
        EXPECT_EQ(movement->fps, e.fps);
        EXPECT_EQ(movement->loop, e.loop);
        EXPECT_EQ(movement->transition, e.transition);
        // There is one track per bone, in bone order, also for bones the movement does not move.
        // Code may therefore use a bone's index to find its track.
        EXPECT_EQ(movement->tracks.size(), bomb->bones.size());
    }
    EXPECT_EQ(bomb->findMovement("Animation1"), nullptr);
}

TEST(ArmatureFileTest, KeysAreSortedAndTakeMissingFieldsFromTheKeyBefore) {
    const auto bomb = test::parseFirstArmature(kBombFixture);
    ASSERT_TRUE(bomb);
    const MovementData& blast = *bomb->findMovement("blast");
    const auto& keys = blast.tracks[0].keys;
    ASSERT_EQ(keys.size(), 3u);
    // Whatever their order in the file, keys must come out by rising frame, since each takes its
    // missing values from the key before it.
    EXPECT_EQ(keys[0].frame, 0);
    EXPECT_EQ(keys[1].frame, 10);
    EXPECT_EQ(keys[2].frame, 30);

    // Key 0 names nothing: the rest pose.
    EXPECT_EQ(keys[0].pose.position, Vec2());
    EXPECT_EQ(keys[0].pose.display, 0);
    EXPECT_EQ(keys[1].easing, KeyframeEasing::QuadIn);
    EXPECT_EQ(keys[0].easing, KeyframeEasing::Linear);

    const BonePose& last = keys[2].pose;
    EXPECT_EQ(last.position, Vec2(40.0f, -20.0f));
    EXPECT_EQ(last.rotation, 90.0f);
    EXPECT_EQ(last.scaleX, 2.0f);
    EXPECT_EQ(last.scaleY, 0.5f);
    EXPECT_EQ(last.opacity, 0.0f);
    // Index 1 is "burst.png", the second picture of the body's list.
    EXPECT_EQ(last.display, 1);

    // Bones the movement does not key stay at rest.
    EXPECT_TRUE(blast.tracks[1].empty());
}

TEST(ArmatureFileTest, TextThatIsNoAnimationFileGivesNoArmature) {
    for (const char* text :
         {"", "not json", "[1, 2]", R"({"bones": []})", R"({"armatures": {}})",
          R"({"armatures": []})", R"({"armatures": [{"bones": []}]})", R"({"armatures": [42]})"}) {
        SCOPED_TRACE(text);
        const ArmatureFile file = ArmatureFile::parse(text);
        // Wrong JSON and valid JSON of the wrong shape are treated alike: no armature and at least
        // one problem, without an exception. An armature without a name or one that is no object
        // counts as unusable too.
        EXPECT_TRUE(file.armatures.empty());
        EXPECT_FALSE(file.problems.empty());
    }
}

// A file with a good armature after one whose bones are given by `bones`.
std::string withBones(const std::string& bones) {
    // The broken armature comes first, so a parser that gave up at it would also lose the good
    // one.
    return R"({"armatures": [ { "name": "broken", "bones": )" + bones +
           R"( }, { "name": "good", "bones": [ { "name": "b" } ] } ]})";
}

TEST(ArmatureFileTest, ADamagedBoneLeavesOutItsArmatureOnly) {
    // Values of the wrong type are refused, not converted. Opacity must lie from 0 to 255, names
    // must differ, and a parent must stand earlier in the list, which is why "a" may not hang on a
    // "b" that follows it.
    for (const char* bones : {
             R"({"name": "a"})",
             R"([{"display": "a.png"}])",
             R"([{"name": ""}])",
             R"([{"name": "a"}, {"name": "a"}])",
             R"([{"name": "a", "parent": "nobody"}])",
             R"([{"name": "a", "parent": "b"}, {"name": "b"}])",
             R"([{"name": "a", "parent": 3}])",
             R"([{"name": "a", "x": "12"}])",
             R"([{"name": "a", "scale": null}])",
             R"([{"name": "a", "opacity": 256}])",
             R"([{"name": "a", "opacity": -1}])",
             R"([{"name": "a", "z": 1.5}])",
             R"([{"name": "a", "anchor": [0.5]}])",
             R"([{"name": "a", "anchor": {"x": 0.5, "y": 0.5}}])",
             R"([{"name": "a", "display": 7}])",
         }) {
        SCOPED_TRACE(bones);
        const ArmatureFile file = ArmatureFile::parse(withBones(bones));
        ASSERT_EQ(file.armatures.size(), 1u);
        EXPECT_EQ(file.armatures.front()->name, "good");
        // A damaged armature gives exactly one problem, and its text has to name that armature so
        // the user can find it.
        ASSERT_EQ(file.problems.size(), 1u);
        EXPECT_NE(file.problems.front().find("broken"), std::string::npos) << file.problems.front();
    }
}

// An armature with two bones, a good movement "ok" and the movement `movement`.
std::string withMovement(const std::string& movement) {
    // The movement "ok" states no duration, so it takes 4 from its last key. The tests below use
    // that number to recognise it.
    return R"({"armatures": [ { "name": "arm",
      "bones": [ { "name": "a", "display": "a.png" }, { "name": "b", "parent": "a" } ],
      "movements": [ { "name": "ok", "tracks": { "a": [ { "frame": 4, "x": 1 } ] } }, )" +
           movement + "] } ]}";
}

TEST(ArmatureFileTest, ADamagedMovementLeavesOutThatMovementOnly) {
    // Duration and rate must be above zero, while a transition may be zero but not negative. Keys
    // need a whole frame that is not negative, not used twice in a track and not past a stated
    // duration, so frame 6 in a movement of 5 is refused. Tracks may only name bones of the
    // armature.
    for (const char* movement : {
             R"("Animation1")",
             R"({"duration": 10})",
             R"({"name": "m", "duration": 0})",
             R"({"name": "m", "duration": 2.5})",
             R"({"name": "m", "fps": 0})",
             R"({"name": "m", "fps": -60})",
             R"({"name": "m", "loop": "yes"})",
             R"({"name": "m", "loop": 1})",
             R"({"name": "m", "transition": -1})",
             R"({"name": "m", "tracks": []})",
             R"({"name": "m", "tracks": {"nobody": [{"frame": 0}]}})",
             R"({"name": "m", "tracks": {"a": {"frame": 0}}})",
             R"({"name": "m", "tracks": {"a": [{"x": 3}]}})",
             R"({"name": "m", "tracks": {"a": [{"frame": -1}]}})",
             R"({"name": "m", "tracks": {"a": [{"frame": 1.5}]}})",
             R"({"name": "m", "tracks": {"a": [{"frame": 2}, {"frame": 2, "x": 1}]}})",
             R"({"name": "m", "duration": 5, "tracks": {"b": [{"frame": 6}]}})",
             R"({"name": "m", "tracks": {"a": [{"frame": 0, "ease": "bounce"}]}})",
             R"({"name": "m", "tracks": {"a": [{"frame": 0, "ease": 2}]}})",
             R"({"name": "m", "tracks": {"a": [{"frame": 0, "rotation": true}]}})",
             R"({"name": "m", "tracks": {"a": [{"frame": 0, "opacity": 300}]}})",
             // A second "ok": the first one is kept.
             R"({"name": "ok", "duration": 99})",
         }) {
        SCOPED_TRACE(movement);
        const ArmatureFile file = ArmatureFile::parse(withMovement(movement));
        ASSERT_EQ(file.armatures.size(), 1u);
        const ArmatureData& arm = *file.armatures.front();
        ASSERT_EQ(arm.movements.size(), 1u);
        EXPECT_EQ(arm.movements.front().name, "ok");
        // The value 4 also proves which "ok" survived when a second one asks for 99.
        EXPECT_EQ(arm.movements.front().duration, 4);
        EXPECT_EQ(file.problems.size(), 1u);
        // A left-out movement brings no pictures to its bones.
        EXPECT_EQ(arm.bones[0].displays, std::vector<std::string>{"a.png"});
    }
}

TEST(ArmatureFileTest, WholeNumbersWrittenWithAFractionAndUnknownFieldsAreAccepted) {
    // 8.0 counts as a whole number, unlike the 2.5 refused above, and unknown fields such as
    // "comment" cause no problem.
    const ArmatureFile file = ArmatureFile::parse(withMovement(
        R"({"name": "m", "duration": 8.0, "comment": "made by hand",
            "tracks": {"b": [{"frame": 8.0, "display": "b.png", "colour": "red"},
                             {"frame": 2, "display": ""}]}})"));
    ASSERT_EQ(file.armatures.size(), 1u);
    EXPECT_TRUE(file.problems.empty());
    const ArmatureData& arm = *file.armatures.front();
    const MovementData* movement = arm.findMovement("m");
    ASSERT_NE(movement, nullptr);
    EXPECT_EQ(movement->duration, 8);
    // Track 1 belongs to bone "b". Its keys are written as 8 and 2 and come out as 2 and 8, so the
    // first one here is the key without a picture.
    const auto& keys = movement->tracks[1].keys;
    ASSERT_EQ(keys.size(), 2u);
    // An empty picture name means no picture; a bone without one at rest may get one later.
    EXPECT_EQ(keys[0].pose.display, BonePose::kNoDisplay);
    EXPECT_EQ(keys[1].pose.display, 0);
    EXPECT_EQ(arm.bones[1].displays, std::vector<std::string>{"b.png"});
}

TEST(ArmatureFileTest, OneFileMayDefineSeveralArmaturesButEachNameOnce) {
    const ArmatureFile file = ArmatureFile::parse(R"({"armatures": [
        {"name": "one", "bones": [{"name": "x"}]},
        {"name": "two"},
        {"name": "one", "bones": []}]})");
    ASSERT_EQ(file.armatures.size(), 2u);
    EXPECT_EQ(file.armatures[0]->name, "one");
    // The first "one" is kept with its bone, and the second adds only a problem. Within a file the
    // earlier name wins, unlike across files in the manager, where the later one does.
    EXPECT_EQ(file.armatures[0]->bones.size(), 1u);
    EXPECT_EQ(file.armatures[1]->name, "two");
    // An armature that gives no bone list is still valid and simply has no bones.
    EXPECT_TRUE(file.armatures[1]->bones.empty());
    EXPECT_EQ(file.problems.size(), 1u);
}

} // namespace
} // namespace eng
