#pragma once

#include <optional>
#include <string_view>

namespace eng {

// How a keyframe moves on to the next one: the fraction of the way between the two keys
// is bent by a curve that starts at 0 and ends at 1.
enum class KeyframeEasing {
    Linear,
    // Keeps the key's values until the next key is reached.
    Hold,
    SineIn,
    SineOut,
    SineInOut,
    QuadIn,
    QuadOut,
    QuadInOut,
    ExpoOut,
};

// `t` in 0..1 (clamped) bent by the curve; 0 gives 0 and 1 gives 1 for every curve.
float applyEasing(KeyframeEasing easing, float t);

// The curve named in animation files ("linear", "hold", "sineIn", ...); nullopt if unknown.
std::optional<KeyframeEasing> easingFromName(std::string_view name);

} // namespace eng
