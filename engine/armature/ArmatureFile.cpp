/*
 * Turns the JSON text of an animation file into armatures, with a list of what had to be left out.
 * parse guards read, which walks the 'armatures' array and hands its entries to readArmature. That
 * one reads bones before movements, because tracks refer to bones by name and may add pictures to
 * the bones' lists. The small readers handle single fields and pass their error text up; callers
 * put the place in front of it or replace it. After a failure an output object may be half filled,
 * so callers throw it away.
 */
#include "engine/armature/ArmatureFile.h"

#include "engine/armature/ArmatureData.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace eng {
namespace {

using nlohmann::json;

// Each reader returns false with `error` set when the part is damaged; an absent optional
// field leaves the output as it was (its default).

bool readNumber(const json& object, const char* key, float& out, std::string& error) {
    const auto it = object.find(key);
    if (it == object.end()) {
        return true;
    }
    // Tested as the float it will be stored as: 1e300 is finite as a double but becomes infinite
    // here and is refused.
    if (!it->is_number() || !std::isfinite(it->get<float>())) {
        error = std::string("'") + key + "' is not a number";
        return false;
    }
    out = it->get<float>();
    return true;
}

bool readInt(const json& object, const char* key, int& out, std::string& error) {
    const auto it = object.find(key);
    if (it == object.end()) {
        return true;
    }
    // Some writers put 10.0 for 10; that is still a whole number.
    const bool whole =
        it->is_number_integer() ||
        (it->is_number_float() && std::trunc(it->get<double>()) == it->get<double>());
    // A value that is not whole, such as 10.5 or a string, is not converted; 0.0 stands in and the
    // !whole test refuses it. The range is tested on the double because casting 3000000000.0 to
    // int would be undefined.
    const double value = whole ? it->get<double>() : 0.0;
    if (!whole || value < std::numeric_limits<int>::min() ||
        value > std::numeric_limits<int>::max()) {
        error = std::string("'") + key + "' is not a whole number";
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

bool readBool(const json& object, const char* key, bool& out, std::string& error) {
    const auto it = object.find(key);
    if (it == object.end()) {
        return true;
    }
    if (!it->is_boolean()) {
        error = std::string("'") + key + "' is not true or false";
        return false;
    }
    out = it->get<bool>();
    return true;
}

// A required, non-empty name.
bool readName(const json& object, std::string& out, std::string& error) {
    const auto it = object.find("name");
    if (it == object.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) {
        error = "no 'name'";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

// Pose fields of a bone or a key over `pose`. A named picture is added to `displays` if new;
// an empty name means no picture.
bool readPose(const json& object, BonePose& pose, std::vector<std::string>& displays,
              std::string& error) {
    // NaN marks 'scale' as not given, which works because readNumber stores only finite values.
    float scale = std::numeric_limits<float>::quiet_NaN();
    if (!readNumber(object, "x", pose.position.x, error) ||
        !readNumber(object, "y", pose.position.y, error) ||
        !readNumber(object, "scale", scale, error)) {
        return false;
    }
    // Applied before scaleX and scaleY are read, so the single-axis fields win: scale 2 with
    // scaleX 3 gives 3 and 2. In the other order 'scale' would overwrite them.
    if (!std::isnan(scale)) {
        pose.scaleX = scale;
        pose.scaleY = scale;
    }
    if (!readNumber(object, "scaleX", pose.scaleX, error) ||
        !readNumber(object, "scaleY", pose.scaleY, error) ||
        !readNumber(object, "rotation", pose.rotation, error) ||
        !readNumber(object, "opacity", pose.opacity, error)) {
        return false;
    }
    if (pose.opacity < 0.0f || pose.opacity > 255.0f) {
        error = "'opacity' is outside 0..255";
        return false;
    }
    const auto display = object.find("display");
    // Without the field the picture already in `pose` stays, which for a key is the one inherited
    // from the key before. Taking a picture away needs the empty name.
    if (display == object.end()) {
        return true;
    }
    if (!display->is_string()) {
        error = "'display' is not a picture name";
        return false;
    }
    const auto& name = display->get_ref<const std::string&>();
    if (name.empty()) {
        pose.display = BonePose::kNoDisplay;
        return true;
    }
    const auto known = std::find(displays.begin(), displays.end(), name);
    // Computed before the push_back, which may invalidate `known`. For a new picture the distance
    // equals the old size, which is the index it is about to get: with two pictures listed, a
    // third gets 2. Names are only appended, so indices given out earlier stay right.
    pose.display = static_cast<int>(known - displays.begin());
    if (known == displays.end()) {
        displays.push_back(name);
    }
    return true;
}

// `earlier` holds the bones accepted so far in file order, and a parent is stored as a position in
// it. Since a parent must already be there, its index is lower than the bone's own, which rules
// out cycles and a bone being its own parent.
bool readBone(const json& object, const std::vector<BoneData>& earlier, BoneData& bone,
              std::string& error) {
    if (!object.is_object()) {
        error = "a bone is not an object";
        return false;
    }
    if (!readName(object, bone.name, error)) {
        error = "a bone has no 'name'";
        return false;
    }
    std::string detail;
    // Puts the bone's name in front of the reason and returns false, so a check can end with
    // `return fail(...)`. It quotes bone.name, so it is of use only once the name has been read.
    const auto fail = [&](std::string why) {
        error = "bone '" + bone.name + "': " + std::move(why);
        return false;
    };
    const auto named = [&](const std::string& name) {
        return std::find_if(earlier.begin(), earlier.end(),
                            [&](const BoneData& b) { return b.name == name; });
    };
    if (named(bone.name) != earlier.end()) {
        return fail("defined twice");
    }
    // A null parent counts as none, and bone.parent keeps its default.
    if (const auto parent = object.find("parent"); parent != object.end() && !parent->is_null()) {
        if (!parent->is_string()) {
            return fail("'parent' is not a bone name");
        }
        const auto it = named(parent->get<std::string>());
        if (it == earlier.end()) {
            return fail("parent '" + parent->get<std::string>() + "' is not an earlier bone");
        }
        bone.parent = static_cast<int>(it - earlier.begin());
    }
    if (const auto anchor = object.find("anchor"); anchor != object.end()) {
        // The size is checked before the elements are touched, because operator[] on a const JSON
        // array does not check its index.
        if (!anchor->is_array() || anchor->size() != 2 || !(*anchor)[0].is_number() ||
            !(*anchor)[1].is_number()) {
            return fail("'anchor' is not [x, y]");
        }
        bone.anchor = {(*anchor)[0].get<float>(), (*anchor)[1].get<float>()};
    }
    if (!readInt(object, "z", bone.z, detail) ||
        !readPose(object, bone.rest, bone.displays, detail)) {
        return fail(detail);
    }
    return true;
}

// One bone's keys: sorted by frame, each key's missing fields taken from the key before
// (the first key's from the rest pose).
bool readTrack(const json& keys, const BoneData& bone, std::vector<std::string>& displays,
               BoneTrack& track, std::string& error) {
    if (!keys.is_array()) {
        error = "the keys are not an array";
        return false;
    }
    std::vector<std::pair<int, const json*>> byFrame;
    for (const json& key : keys) {
        int frame = -1;
        // readInt lets an absent field pass, but a key without a frame has no place in the track,
        // so presence is asked for separately.
        if (!key.is_object() || !key.contains("frame") || !readInt(key, "frame", frame, error) ||
            frame < 0) {
            error = "a key has no frame index of 0 or more";
            return false;
        }
        // Only a pointer into `keys` is kept, so the JSON must outlive this function's work and
        // stay unchanged.
        byFrame.emplace_back(frame, &key);
    }
    std::stable_sort(byFrame.begin(), byFrame.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Fields are inherited in frame order and not in file order, hence the sort first. With a rest
    // pose at x 1, y 0, a key {frame 10, x 5} written before {frame 0, y 2} gives (1, 2) on frame
    // 0 and (5, 2) on frame 10.
    BonePose base = bone.rest;
    for (const auto& [frame, key] : byFrame) {
        // After the sort equal frames are neighbours, so comparing with the last key is enough.
        // BoneTrack::sample divides by the distance between two keys and relies on it not being 0.
        if (!track.keys.empty() && track.keys.back().frame == frame) {
            error = "two keys on frame " + std::to_string(frame);
            return false;
        }
        // Unlike the pose, the easing is not inherited: a key without 'ease' is linear whatever
        // the key before it used.
        BoneKey parsed{frame, base, KeyframeEasing::Linear};
        if (!readPose(*key, parsed.pose, displays, error)) {
            error = "key " + std::to_string(frame) + ": " + error;
            return false;
        }
        if (const auto ease = key->find("ease"); ease != key->end()) {
            const auto easing =
                ease->is_string() ? easingFromName(ease->get<std::string>()) : std::nullopt;
            if (!easing) {
                error = "key " + std::to_string(frame) + ": unknown 'ease'";
                return false;
            }
            parsed.easing = *easing;
        }
        base = parsed.pose;
        track.keys.push_back(parsed);
    }
    return true;
}

// On success the bones' picture lists take in the pictures the movement brings.
bool readMovement(const json& object, std::vector<BoneData>& bones, MovementData& movement,
                  std::string& error) {
    if (!object.is_object()) {
        error = "a movement is not an object";
        return false;
    }
    if (!readName(object, movement.name, error)) {
        error = "a movement has no 'name'";
        return false;
    }
    std::string detail;
    const auto fail = [&](std::string why) {
        error = "movement '" + movement.name + "': " + std::move(why);
        return false;
    };
    int duration = 0;
    if (!readInt(object, "duration", duration, detail) ||
        !readNumber(object, "fps", movement.fps, detail) ||
        !readBool(object, "loop", movement.loop, detail) ||
        !readInt(object, "transition", movement.transition, detail)) {
        return fail(detail);
    }
    // Presence is asked for separately because `duration` is 0 both when absent and when written
    // as 0; the first is worked out from the keys below, the second is an error.
    const bool hasDuration = object.contains("duration");
    if (hasDuration && duration < 1) {
        return fail("'duration' is less than 1 frame");
    }
    if (movement.fps <= 0.0f) {
        return fail("'fps' is not above 0");
    }
    if (movement.transition < 0) {
        return fail("'transition' is below 0");
    }

    // Tracks add their pictures to copies of the bones' lists, so a movement that fails half-way
    // leaves the bones untouched.
    std::vector<std::vector<std::string>> displays;
    for (const BoneData& bone : bones) {
        displays.push_back(bone.displays);
    }
    // One track per bone at the same index, so a bone the movement does not mention has an empty
    // track.
    movement.tracks.assign(bones.size(), BoneTrack{});
    if (const auto tracks = object.find("tracks"); tracks != object.end()) {
        if (!tracks->is_object()) {
            return fail("'tracks' is not an object");
        }
        for (const auto& [boneName, keys] : tracks->items()) {
            const auto bone =
                std::find_if(bones.begin(), bones.end(),
                             [&name = boneName](const BoneData& b) { return b.name == name; });
            if (bone == bones.end()) {
                return fail("track of unknown bone '" + boneName + "'");
            }
            const auto index = static_cast<std::size_t>(bone - bones.begin());
            if (!readTrack(keys, *bone, displays[index], movement.tracks[index], detail)) {
                return fail("bone '" + boneName + "': " + detail);
            }
        }
    }

    // Tracks are sorted by frame, so the last key of each is its latest.
    int lastKey = 0;
    for (const BoneTrack& track : movement.tracks) {
        if (!track.empty()) {
            lastKey = std::max(lastKey, track.keys.back().frame);
        }
    }
    if (hasDuration && lastKey > duration) {
        return fail("a key lies after the last frame");
    }
    // Without a 'duration' the latest key decides: a last key on 24 gives 24 frames. No keys, or
    // keys on frame 0 alone, give 1, so a duration is at least 1 either way.
    movement.duration = hasDuration ? duration : std::max(1, lastKey);
    // Nothing can be refused from here on, so the extended lists replace the bones' own. They only
    // grew at the end, which keeps the display indices of the rest poses and earlier movements
    // valid.
    for (std::size_t i = 0; i < bones.size(); ++i) {
        bones[i].displays = std::move(displays[i]);
    }
    return true;
}

// nullopt when the armature cannot be used at all; damaged movements are only reported.
std::optional<ArmatureData> readArmature(const json& object, std::vector<std::string>& problems) {
    ArmatureData armature;
    std::string error;
    if (!object.is_object() || !readName(object, armature.name, error)) {
        problems.push_back("an armature has no 'name'");
        return std::nullopt;
    }
    const std::string where = "armature '" + armature.name + "': ";
    // Gives null for an absent member, so that absent and wrongly typed can be told apart below.
    // Absent 'bones' or 'movements' are accepted and leave that list empty.
    const auto member = [&](const char* key) -> const json* {
        const auto it = object.find(key);
        return it == object.end() ? nullptr : &*it;
    };
    const json* bones = member("bones");
    const json* movements = member("movements");
    if ((bones != nullptr && !bones->is_array()) ||
        (movements != nullptr && !movements->is_array())) {
        problems.push_back(where + "'bones' and 'movements' must be arrays");
        return std::nullopt;
    }
    if (bones != nullptr) {
        for (const json& entry : *bones) {
            BoneData bone;
            // One bad bone gives up the whole armature, since later bones and tracks may refer to
            // it.
            if (!readBone(entry, armature.bones, bone, error)) {
                problems.push_back(where + error);
                return std::nullopt;
            }
            armature.bones.push_back(std::move(bone));
        }
    }
    if (movements != nullptr) {
        for (const json& entry : *movements) {
            MovementData movement;
            if (!readMovement(entry, armature.bones, movement, error)) {
                problems.push_back(where + error + " (movement left out)");
            } else if (armature.findMovement(movement.name) != nullptr) {
                problems.push_back(where + "movement '" + movement.name +
                                   "' defined twice (the later one left out)");
            } else {
                armature.movements.push_back(std::move(movement));
            }
        }
    }
    return armature;
}

} // namespace

ArmatureFile ArmatureFile::parse(std::string_view text) {
    // Nothing a file holds may escape as an exception.
    try {
        return read(text);
    } catch (const std::exception& error) {
        // A fresh result, so armatures read before the exception are not kept.
        ArmatureFile file;
        file.problems.push_back(std::string("not read: ") + error.what());
        return file;
    }
}

ArmatureFile ArmatureFile::read(std::string_view text) {
    ArmatureFile file;
    // With exceptions off, a syntax error comes back as a discarded value, which has to be tested
    // before anything else is asked of `root`.
    const json root = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) {
        file.problems.emplace_back("not valid JSON");
        return file;
    }
    const auto armatures = root.is_object() ? root.find("armatures") : root.end();
    // The order matters: the iterator may be dereferenced only after the test against end().
    if (!root.is_object() || armatures == root.end() || !armatures->is_array()) {
        file.problems.emplace_back("no 'armatures' array");
        return file;
    }
    for (const json& entry : *armatures) {
        auto armature = readArmature(entry, file.problems);
        if (!armature) {
            continue;
        }
        const bool taken =
            std::any_of(file.armatures.begin(), file.armatures.end(),
                        [&](const auto& known) { return known->name == armature->name; });
        if (taken) {
            file.problems.push_back("armature '" + armature->name +
                                    "' defined twice (the later one left out)");
            continue;
        }
        // From here on the armature is const and shared, so changes to it belong before this line.
        file.armatures.push_back(std::make_shared<const ArmatureData>(std::move(*armature)));
    }
    // Ensures that a result without armatures has at least one problem to log, without adding a
    // line when the reason is already there.
    if (file.armatures.empty() && file.problems.empty()) {
        file.problems.emplace_back("no armature defined");
    }
    return file;
}

} // namespace eng
