#pragma once

#include "NamedDocument.h"

#include <string>
#include <vector>

namespace assetgen::armature {

// Pieces of the skeletal animation format (res/README.md). Fields left unset are not written,
// so a key keeps what the previous key had and a bone its defaults.

// A bone's pose fields, shared by bones (the rest pose) and keys.
template <class Self>
class Pose {
public:
    Self& at(float x, float y) { return set("x", x).set("y", y); }
    Self& scale(float s) { return set("scale", s); }
    Self& scaleXY(float sx, float sy) { return set("scaleX", sx).set("scaleY", sy); }
    Self& rotation(float degrees) { return set("rotation", degrees); }
    Self& opacity(int value) {
        json_["opacity"] = value;
        return self();
    }

    const Json& json() const { return json_; }

protected:
    Self& set(const char* key, float value);
    Self& self() { return static_cast<Self&>(*this); }

    Json json_;
};

// One keyframe of a bone's track.
class Key : public Pose<Key> {
public:
    explicit Key(int frame);
    // How the values move on to the next key: "linear" (the default), "sineInOut", ...
    Key& ease(const char* name);
    Key& display(const std::string& picture);
};

class Bone : public Pose<Bone> {
public:
    // `display` is the frame it shows at rest, empty for none.
    Bone(const std::string& name, const std::string& display);
    Bone& parent(const std::string& bone);
    Bone& z(int order);
};

class Movement {
public:
    Movement(const std::string& name, int duration, bool loop, int transition = 0);
    Movement& track(const std::string& bone, const std::vector<Key>& keys);
    const Json& json() const { return json_; }

private:
    Json json_;
};

Json armatureJson(const std::string& name, const std::vector<Bone>& bones,
                  const std::vector<Movement>& movements);

// A whole animation file.
Json animationFile(std::vector<Json> armatures);

// Hundredths are plenty for poses, and keep float noise out of the files.
double hundredths(float value);

template <class Self>
Self& Pose<Self>::set(const char* key, float value) {
    json_[key] = hundredths(value);
    return self();
}

} // namespace assetgen::armature
