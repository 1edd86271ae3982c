#pragma once

#include "engine/math/Vec2.h"

namespace eng {

// Where a bone stands relative to its parent bone (or to the armature for a root bone), and
// what it shows. Keyframes, rest poses and the pose an armature shows are all of this kind.
struct BonePose {
    // Index into BoneData::displays.
    static constexpr int kNoDisplay = -1;

    Vec2 position;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    // Degrees, counter-clockwise (the scene graph's sense).
    float rotation = 0.0f;
    // 0..255; kept fractional so that slow fades interpolate smoothly.
    float opacity = 255.0f;
    int display = kNoDisplay;

    // The pose a fraction `t` of the way from `from` to `to`. Numbers are blended linearly
    // (rotation too, so a key pair 0 -> 720 spins twice); a picture cannot be blended, so
    // `from`'s is shown until `to` is reached.
    static BonePose between(const BonePose& from, const BonePose& to, float t) {
        const auto mix = [t](float a, float b) { return a + (b - a) * t; };
        BonePose pose;
        pose.position = {mix(from.position.x, to.position.x), mix(from.position.y, to.position.y)};
        pose.scaleX = mix(from.scaleX, to.scaleX);
        pose.scaleY = mix(from.scaleY, to.scaleY);
        pose.rotation = mix(from.rotation, to.rotation);
        pose.opacity = mix(from.opacity, to.opacity);
        pose.display = t >= 1.0f ? to.display : from.display;
        return pose;
    }
};

} // namespace eng
