/*
 * Walks the draw list from the last draw to the first, collecting the boxes that opaque draws
 * paint over, and hides each earlier draw whose touched box lies within one of them.
 */
#include "engine/render/Occlusion.h"

#include "engine/render/DrawList.h"

#include <algorithm>
#include <vector>

namespace eng {

namespace {

// Screens have few opaque pictures, and the large ones matter: the largest few are kept.
constexpr std::size_t kMaxOccluders = 4;

} // namespace

int hideOccluded(DrawList& list) {
    std::vector<PixelBox> occluders;
    int hidden = 0;
    auto& commands = list.commands();
    for (auto it = commands.rbegin(); it != commands.rend(); ++it) {
        DrawCommand& command = *it;
        if (command.hidden) {
            continue;
        }
        // A single box has to contain the draw: one covered only by two boxes together stays
        // visible.
        const bool covered =
            std::any_of(occluders.begin(), occluders.end(),
                        [&](const PixelBox& o) { return o.contains(command.touched); });
        if (covered) {
            command.hidden = true;
            ++hidden;
            continue;
        }
        if (command.covers.empty()) {
            continue;
        }
        if (occluders.size() < kMaxOccluders) {
            occluders.push_back(command.covers);
        } else {
            // With areas 100, 200, 300 and 400 kept, a new 150 replaces the 100, while a new 50 is
            // dropped.
            auto smallest = std::min_element(
                occluders.begin(), occluders.end(),
                [](const PixelBox& a, const PixelBox& b) { return a.area() < b.area(); });
            if (smallest->area() < command.covers.area()) {
                *smallest = command.covers;
            }
        }
    }
    return hidden;
}

} // namespace eng
