/*
 * Builds the animation JSON from the inside out. Setters write straight into an object's own JSON
 * and return the object, so calls chain; armatureJson then copies finished bones and movements
 * into arrays in the order given, and animationFile wraps the armatures.
 */
#include "ArmatureJson.h"

#include <cmath>

namespace assetgen::armature {

double hundredths(float value) {
    // Widening to double before rounding drops the float's noise: 0.55f is about 0.55000001,
    // becomes 55 and is written as 0.55. A small negative such as -0.004 rounds to -0.0.
    const double rounded = std::round(static_cast<double>(value) * 100.0) / 100.0;
    // No "-0.0" in the files.
    return rounded == 0.0 ? 0.0 : rounded;
}

Key::Key(int frame) {
    json_["frame"] = frame;
}

Key& Key::ease(const char* name) {
    json_["ease"] = name;
    return *this;
}

Key& Key::display(const std::string& picture) {
    json_["display"] = picture;
    return *this;
}

Bone::Bone(const std::string& name, const std::string& display) {
    json_["name"] = name;
    if (!display.empty()) {
        json_["display"] = display;
    }
}

Bone& Bone::parent(const std::string& bone) {
    json_["parent"] = bone;
    return *this;
}

Bone& Bone::z(int order) {
    json_["z"] = order;
    return *this;
}

Movement::Movement(const std::string& name, int duration, bool loop, int transition) {
    json_["name"] = name;
    json_["duration"] = duration;
    // Durations and key frames count at this rate, so 30 frames last half a second.
    json_["fps"] = 60;
    json_["loop"] = loop;
    json_["transition"] = transition;
    json_["tracks"] = Json::object();
}

Movement& Movement::track(const std::string& bone, const std::vector<Key>& keys) {
    Json& track = json_["tracks"][bone];
    // A second call for the same bone replaces its earlier keys instead of adding to them.
    track = Json::array();
    for (const Key& key : keys) {
        track.push_back(key.json());
    }
    return *this;
}

Json armatureJson(const std::string& name, const std::vector<Bone>& bones,
                  const std::vector<Movement>& movements) {
    Json result;
    result["name"] = name;
    result["bones"] = Json::array();
    for (const Bone& bone : bones) {
        result["bones"].push_back(bone.json());
    }
    result["movements"] = Json::array();
    for (const Movement& movement : movements) {
        result["movements"].push_back(movement.json());
    }
    return result;
}

Json animationFile(std::vector<Json> armatures) {
    Json file;
    file["armatures"] = Json::array();
    for (Json& a : armatures) {
        file["armatures"].push_back(std::move(a));
    }
    return file;
}

} // namespace assetgen::armature
