/*
 * Bends the progress between two keyframes by a chosen curve, and looks curves up by the names
 * animation files use.
 */
#include "engine/armature/KeyframeEasing.h"

#include "engine/actions/ActionEase.h"

#include <array>
#include <utility>

namespace eng {

float applyEasing(KeyframeEasing easing, float t) {
    // Returning the ends directly makes them exact for all curves and keeps the formulas below
    // within 0..1.
    if (t <= 0.0f) {
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    switch (easing) {
    case KeyframeEasing::Linear:
        return t;
    case KeyframeEasing::Hold:
        // The jump to the next key comes from the t >= 1 test above.
        return 0.0f;
    // The sine and exponential curves are the ones actions use, so a keyframed bone and an
    // eased action with the same settings move alike.
    case KeyframeEasing::SineIn:
        return EaseSineIn::curve(t);
    case KeyframeEasing::SineOut:
        return EaseSineOut::curve(t);
    case KeyframeEasing::SineInOut:
        // Two half-size curves meet at 0.5: t = 0.25 uses the first at 0.5, t = 0.75 the second at
        // 0.5.
        return t < 0.5f ? 0.5f * EaseSineIn::curve(2.0f * t)
                        : 0.5f + 0.5f * EaseSineOut::curve(2.0f * t - 1.0f);
    case KeyframeEasing::QuadIn:
        return t * t;
    case KeyframeEasing::QuadOut:
        return t * (2.0f - t);
    case KeyframeEasing::QuadInOut:
        // Symmetric halves: 0.25 gives 0.125 and 0.75 gives 0.875.
        return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case KeyframeEasing::ExpoOut:
        return EaseExponentialOut::curve(t);
    }
    return t;
}

std::optional<KeyframeEasing> easingFromName(std::string_view name) {
    // Keep the size equal to the number of entries: a spare one would have an empty name and
    // accept "" as Linear.
    static constexpr std::array<std::pair<std::string_view, KeyframeEasing>, 9> kNames{{
        {"linear", KeyframeEasing::Linear},
        {"hold", KeyframeEasing::Hold},
        {"sineIn", KeyframeEasing::SineIn},
        {"sineOut", KeyframeEasing::SineOut},
        {"sineInOut", KeyframeEasing::SineInOut},
        {"quadIn", KeyframeEasing::QuadIn},
        {"quadOut", KeyframeEasing::QuadOut},
        {"quadInOut", KeyframeEasing::QuadInOut},
        {"expoOut", KeyframeEasing::ExpoOut},
    }};
    for (const auto& [known, easing] : kNames) {
        if (known == name) {
            return easing;
        }
    }
    return std::nullopt;
}

} // namespace eng
