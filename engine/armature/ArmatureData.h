#pragma once

#include "engine/armature/BonePose.h"
#include "engine/armature/BoneTrack.h"
#include "engine/math/Vec2.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// One bone of an armature as the file defines it.
struct BoneData {
    static constexpr int kNoParent = -1;

    std::string name;
    // Index of the parent bone, always an earlier bone; kNoParent for a root bone.
    int parent = kNoParent;
    // Draw order among the bones of the same parent; below 0 draws behind the parent.
    int z = 0;
    // The point of the picture that sits at the bone's position and that it turns around.
    Vec2 anchor{0.5f, 0.5f};
    BonePose rest;
    // Every picture (sprite-sheet frame or picture file) the bone shows at rest or in some
    // movement; poses refer to them by index. Empty: the bone only carries its children.
    std::vector<std::string> displays;
};

// A named animation of an armature: keyframes on a frame timeline played at `fps`.
struct MovementData {
    static constexpr float kDefaultFps = 60.0f;

    std::string name;
    // Length in frames (at least 1): a movement of 30 frames at 60 fps ends after 0.5 s.
    int duration = 1;
    float fps = kDefaultFps;
    bool loop = false;
    // Frames spent blending from the pose shown before into the movement's first frame.
    int transition = 0;
    // One per bone, in bone order; an empty track keeps the bone at rest.
    std::vector<BoneTrack> tracks;

    double durationSeconds() const { return static_cast<double>(duration) / fps; }
};

// A skeleton and its movements, shared by every armature node made from it.
struct ArmatureData {
    std::string name;
    // Parents come before their children.
    std::vector<BoneData> bones;
    std::vector<MovementData> movements;

    // nullptr if there is no movement of that name.
    const MovementData* findMovement(std::string_view movementName) const;
    // The bone's index, or -1.
    int findBone(std::string_view boneName) const;
};

} // namespace eng
