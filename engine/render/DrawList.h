#pragma once

#include "engine/math/AffineTransform.h"
#include "engine/math/Color4B.h"
#include "engine/math/Size.h"
#include "engine/render/DrawCommand.h"
#include "engine/render/Vertex.h"

#include <cstdint>
#include <span>
#include <vector>

namespace eng {

class Texture;

// A frame's draws, kept in order instead of drawn at once, so that the frame can be looked at
// as a whole before it is drawn: which draws are hidden under opaque pictures (hideOccluded),
// which can share one draw call (planBatches), which did not change since the last frame
// (FrameComposer). Vertices are stored in pixels of the target.
class DrawList {
public:
    // Starts an empty frame of `outputPixels` cleared with `clear`; draws given in design
    // units are mapped with `designToPixels`.
    void begin(const AffineTransform& designToPixels, Size outputPixels, Color4B clear);

    // Triangles as for Renderer::drawTriangles (no indices: the vertices three by three;
    // malformed input is dropped). `opaquePicture`: the texture (or the colour, if null) has
    // no transparent texel where these triangles sample it, so an axis-aligned quad drawn at
    // full opacity hides what is under it.
    void add(Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices,
             bool opaquePicture);

    // The state draws added from now on are made in (until the next begin: alpha blending,
    // no clip). A clip is given in pixels of the target.
    void setState(const DrawState& state) { state_ = state; }
    const DrawState& state() const { return state_; }
    const AffineTransform& designToPixels() const { return designToPixels_; }

    const std::vector<DrawCommand>& commands() const { return commands_; }
    std::vector<DrawCommand>& commands() { return commands_; }
    std::span<const Vertex> vertices(const DrawCommand& command) const {
        return {vertices_.data() + command.firstVertex, command.vertexCount};
    }
    std::span<const int> indices(const DrawCommand& command) const {
        return {indices_.data() + command.firstIndex, command.indexCount};
    }

    Color4B clearColor() const { return clear_; }
    Size outputSize() const { return output_; }

    // A hash of the whole frame (size, clear colour and every draw, hidden ones included):
    // equal for frames that show the same.
    std::uint64_t checksum() const;

    // Same size and clear colour.
    bool sameTarget(const DrawList& other) const {
        return output_ == other.output_ && clear_ == other.clear_;
    }

private:
    AffineTransform designToPixels_;
    Size output_;
    Color4B clear_;
    DrawState state_;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<DrawCommand> commands_;
};

// Whether draw `a` of list `la` and draw `b` of `lb` put the same pixels on the same target:
// the same texture, state, vertices (bit for bit) and indices. Exact: the hashes only tell
// quickly that two draws differ.
bool sameDraw(const DrawList& la, const DrawCommand& a, const DrawList& lb, const DrawCommand& b);

} // namespace eng
