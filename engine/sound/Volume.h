#pragma once

namespace eng {

// Volumes, gains and the like are fractions from 0 to 1; anything else (NaN too) is brought
// into that range so that no backend sees a value it cannot handle.
inline float clampUnit(float value) {
    if (!(value > 0.0f)) {
        return 0.0f;
    }
    return value < 1.0f ? value : 1.0f;
}

} // namespace eng
