/*
 * Finds the pose of one bone at a given moment by picking the two keys around it and blending them
 * with the earlier key's easing.
 */
#include "engine/armature/BoneTrack.h"

#include <algorithm>

namespace eng {

BonePose BoneTrack::sample(float frame, const BonePose& rest) const {
    if (keys.empty()) {
        return rest;
    }
    if (frame <= static_cast<float>(keys.front().frame)) {
        return keys.front().pose;
    }
    if (frame >= static_cast<float>(keys.back().frame)) {
        return keys.back().pose;
    }
    // The first key after `frame`; the one before it is where the segment starts.
    const auto next =
        std::upper_bound(keys.begin(), keys.end(), frame, [](float f, const BoneKey& key) {
            return f < static_cast<float>(key.frame);
        });
    const BoneKey& from = *(next - 1);
    // Keys on 10 and 20 sampled at 12.5 give t = 0.25.
    const BoneKey& to = *next;
    const float t =
        (frame - static_cast<float>(from.frame)) / static_cast<float>(to.frame - from.frame);
    BonePose pose = BonePose::between(from.pose, to.pose, applyEasing(from.easing, t));
    // An eased t can round to 1 before `to` is reached, and between would then already show `to`'s
    // picture.
    pose.display = from.pose.display;
    return pose;
}

} // namespace eng
