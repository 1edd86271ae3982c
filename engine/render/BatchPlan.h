#pragma once

#include "engine/render/DrawState.h"

#include <cstdint>
#include <span>
#include <vector>

namespace eng {

class DrawList;
class Texture;

// Draws of one texture and state that can go to the renderer as one call.
struct Batch {
    Texture* texture = nullptr;
    DrawState state;
    // Indices into the list's commands, in the order they are drawn.
    std::vector<std::uint32_t> commands;
};

// Groups the given draws (indices into list.commands(), in drawing order) into as few
// batches of one texture and state (blend mode, clip) as the picture allows. A draw joins an
// earlier batch of its texture and state when none of the draws it would move in front of touches
// any of its pixels, so what the target shows is exactly what drawing them in the given order
// shows. Sixty-four board cells, each a tile of one picture under a block of another, become two
// batches.
std::vector<Batch> planBatches(const DrawList& list, std::span<const std::uint32_t> order);

} // namespace eng
