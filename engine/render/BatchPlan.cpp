#include "engine/render/BatchPlan.h"

#include "engine/render/DrawList.h"

#include <algorithm>

namespace eng {

namespace {

// How many batches back a draw looks for one of its texture: enough for a screen of a few
// pictures and sheets, and it keeps the planning linear in the number of draws.
constexpr std::size_t kLookBack = 16;

struct PlannedBatch {
    Batch batch;
    PixelBox bounds;
};

bool touchesAny(const DrawList& list, const PlannedBatch& planned, const PixelBox& box) {
    if (!planned.bounds.intersects(box)) {
        return false;
    }
    const auto& commands = list.commands();
    return std::any_of(planned.batch.commands.begin(), planned.batch.commands.end(),
                       [&](std::uint32_t i) { return commands[i].touched.intersects(box); });
}

} // namespace

std::vector<Batch> planBatches(const DrawList& list, std::span<const std::uint32_t> order) {
    std::vector<PlannedBatch> planned;
    const auto& commands = list.commands();
    for (const std::uint32_t index : order) {
        const DrawCommand& command = commands[index];
        PlannedBatch* target = nullptr;
        const std::size_t stop = planned.size() > kLookBack ? planned.size() - kLookBack : 0;
        for (std::size_t b = planned.size(); b > stop; --b) {
            PlannedBatch& candidate = planned[b - 1];
            if (candidate.batch.texture == command.texture &&
                candidate.batch.state == command.state) {
                target = &candidate;
                break;
            }
            if (touchesAny(list, candidate, command.touched)) {
                break; // drawn under this batch's pixels: cannot move in front of it
            }
        }
        if (target == nullptr) {
            planned.push_back({{command.texture, command.state, {}}, {}});
            target = &planned.back();
        }
        target->batch.commands.push_back(index);
        target->bounds.unite(command.touched);
    }
    std::vector<Batch> batches;
    batches.reserve(planned.size());
    for (PlannedBatch& p : planned) {
        batches.push_back(std::move(p.batch));
    }
    return batches;
}

} // namespace eng
