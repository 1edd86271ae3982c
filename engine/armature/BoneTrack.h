#pragma once

#include "engine/armature/BonePose.h"
#include "engine/armature/KeyframeEasing.h"

#include <vector>

namespace eng {

// One keyframe of a bone: its whole pose at a frame index of a movement.
struct BoneKey {
    int frame = 0;
    BonePose pose;
    // How the pose moves on to the next key.
    KeyframeEasing easing = KeyframeEasing::Linear;
};

// The keyframes of one bone in one movement, sorted by frame, no two on the same frame.
struct BoneTrack {
    std::vector<BoneKey> keys;

    bool empty() const { return keys.empty(); }

    // The pose at a (fractional) frame: interpolated between the keys around it, the first
    // key's pose before it and the last key's after it; `rest` if the track has no key.
    BonePose sample(float frame, const BonePose& rest) const;
};

} // namespace eng
