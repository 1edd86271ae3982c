/*
 * Looks up movements and bones by name with a linear search; the first match wins if a name
 * repeats. The movement pointer refers into the vector itself, so it holds only while that vector
 * is unchanged.
 */
#include "engine/armature/ArmatureData.h"

#include <algorithm>

namespace eng {

const MovementData* ArmatureData::findMovement(std::string_view movementName) const {
    const auto it = std::find_if(movements.begin(), movements.end(),
                                 [&](const MovementData& m) { return m.name == movementName; });
    return it == movements.end() ? nullptr : &*it;
}

int ArmatureData::findBone(std::string_view boneName) const {
    const auto it = std::find_if(bones.begin(), bones.end(),
                                 [&](const BoneData& b) { return b.name == boneName; });
    return it == bones.end() ? -1 : static_cast<int>(it - bones.begin());
}

} // namespace eng
