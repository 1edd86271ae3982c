#include "engine/render/DrawList.h"

#include "engine/render/FrameChecksum.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {

namespace {

// Rasterisers snap vertices to a sub-pixel grid (GL: at least 4 bits); pixel centres this
// close to an edge may fall on either side of it.
constexpr float kSnap = 1.0f / 16.0f;

int clampToInt(float v) {
    return static_cast<int>(std::clamp(v, -1.0e9f, 1.0e9f));
}

PixelBox clampTo(PixelBox box, Size output) {
    box.minX = std::max(box.minX, 0);
    box.minY = std::max(box.minY, 0);
    box.maxX = std::min(box.maxX, static_cast<int>(output.width) - 1);
    box.maxY = std::min(box.maxY, static_cast<int>(output.height) - 1);
    return box;
}

// Pixels whose centres (x + 0.5, y + 0.5) may fall inside the vertices' bounds; empty if
// they are all off the target. A pixel whose centre lies on an edge, or within a rasteriser's
// sub-pixel snapping of it, counts as touched, so two quads that merely share an edge touch
// no common pixel (board cells side by side) unless that edge runs through pixel centres.
PixelBox touchedBy(std::span<const Vertex> vertices, Size output) {
    float minX = vertices[0].position.x;
    float maxX = minX;
    float minY = vertices[0].position.y;
    float maxY = minY;
    for (const Vertex& v : vertices) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y);
        maxY = std::max(maxY, v.position.y);
    }
    if (!(minX <= maxX && minY <= maxY)) {
        // Not a number somewhere: who knows what the rasteriser makes of it.
        return clampTo({0, 0, 1 << 30, 1 << 30}, output);
    }
    const auto first = [](float edge) { return clampToInt(std::ceil(edge - 0.5f - kSnap)); };
    const auto last = [](float edge) { return clampToInt(std::ceil(edge - 0.5f + kSnap)) - 1; };
    return clampTo({first(minX), first(minY), last(maxX), last(maxY)}, output);
}

// For a quad (four corners in order round the edge, drawn as the triangles 0 1 2 and 0 2 3)
// that is an axis-aligned rectangle in pixels: the pixels whose centres lie surely inside it.
PixelBox coveredByQuad(std::span<const Vertex> corners, Size output) {
    const auto same = [](float a, float b) { return std::fabs(a - b) <= 1.0e-3f; };
    const Vec2 p0 = corners[0].position;
    const Vec2 p1 = corners[1].position;
    const Vec2 p2 = corners[2].position;
    const Vec2 p3 = corners[3].position;
    const bool alongX =
        same(p0.y, p1.y) && same(p2.y, p3.y) && same(p1.x, p2.x) && same(p3.x, p0.x);
    const bool alongY =
        same(p0.x, p1.x) && same(p2.x, p3.x) && same(p1.y, p2.y) && same(p3.y, p0.y);
    if (!alongX && !alongY) {
        return {};
    }
    const float minX = std::min({p0.x, p1.x, p2.x, p3.x}) + kSnap;
    const float maxX = std::max({p0.x, p1.x, p2.x, p3.x}) - kSnap;
    const float minY = std::min({p0.y, p1.y, p2.y, p3.y}) + kSnap;
    const float maxY = std::max({p0.y, p1.y, p2.y, p3.y}) - kSnap;
    if (!(minX <= maxX && minY <= maxY)) {
        return {};
    }
    return clampTo({clampToInt(std::ceil(minX - 0.5f)), clampToInt(std::ceil(minY - 0.5f)),
                    clampToInt(std::floor(maxX - 0.5f)), clampToInt(std::floor(maxY - 0.5f))},
                   output);
}

} // namespace

void DrawList::begin(const AffineTransform& designToPixels, Size outputPixels, Color4B clear) {
    designToPixels_ = designToPixels;
    output_ = outputPixels;
    clear_ = clear;
    state_ = {};
    vertices_.clear();
    indices_.clear();
    commands_.clear();
}

void DrawList::add(Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices,
                   bool opaquePicture) {
    if (vertices.empty() || !isValidMesh(vertices, indices)) {
        return;
    }
    DrawCommand command;
    command.texture = texture;
    command.textureId = texture != nullptr ? texture->id() : 0;
    command.state = state_;
    command.firstVertex = static_cast<std::uint32_t>(vertices_.size());
    command.vertexCount = static_cast<std::uint32_t>(vertices.size());
    command.firstIndex = static_cast<std::uint32_t>(indices_.size());
    bool fullOpacity = true;
    for (const Vertex& v : vertices) {
        vertices_.push_back({designToPixels_.apply(v.position), v.color, v.texCoord});
        fullOpacity = fullOpacity && v.color.a == 255;
    }
    if (indices.empty()) {
        for (int i = 0; i < static_cast<int>(vertices.size()); ++i) {
            indices_.push_back(i);
        }
    } else {
        indices_.insert(indices_.end(), indices.begin(), indices.end());
    }
    command.indexCount = static_cast<std::uint32_t>(indices_.size()) - command.firstIndex;

    const std::span<const Vertex> placed = this->vertices(command);
    command.touched = touchedBy(placed, output_);
    if (state_.clipped) {
        const PixelBox clip = state_.clip;
        command.touched =
            command.touched.intersects(clip) ? command.touched.intersection(clip) : PixelBox{};
    }
    // Wholly off the target (a piece sliding in from the side): nothing to draw.
    command.hidden = command.touched.empty();
    static constexpr int kQuadIndices[] = {0, 1, 2, 0, 2, 3};
    const bool quad =
        vertices.size() == 4 && std::equal(indices.begin(), indices.end(), std::begin(kQuadIndices),
                                           std::end(kQuadIndices));
    // A clipped draw or one that adds light never hides what is under it.
    if (opaquePicture && fullOpacity && quad && !state_.clipped &&
        state_.blend == BlendMode::Alpha) {
        command.covers = coveredByQuad(placed, output_);
    }
    FrameChecksum hash;
    hash.add(command.textureId);
    hash.add(static_cast<std::uint64_t>(state_.blend));
    if (state_.clipped) {
        hash.addBytes(&state_.clip, sizeof(state_.clip));
    }
    hash.addBytes(placed.data(), placed.size_bytes());
    hash.addBytes(indices_.data() + command.firstIndex, command.indexCount * sizeof(int));
    command.hash = hash.value();
    commands_.push_back(command);
}

std::uint64_t DrawList::checksum() const {
    FrameChecksum frame;
    frame.addBytes(&clear_, sizeof(clear_));
    frame.add(static_cast<std::uint64_t>(output_.width));
    frame.add(static_cast<std::uint64_t>(output_.height));
    for (const DrawCommand& command : commands_) {
        frame.add(command.hash);
    }
    return frame.value();
}

bool sameDraw(const DrawList& la, const DrawCommand& a, const DrawList& lb, const DrawCommand& b) {
    if (a.hash != b.hash || a.textureId != b.textureId || !(a.state == b.state) ||
        a.vertexCount != b.vertexCount || a.indexCount != b.indexCount) {
        return false;
    }
    const std::span<const Vertex> va = la.vertices(a);
    const std::span<const Vertex> vb = lb.vertices(b);
    for (std::size_t i = 0; i < va.size(); ++i) {
        // Bit for bit, so that even a change in the last place of a float counts.
        if (std::memcmp(&va[i].position, &vb[i].position, sizeof(Vec2)) != 0 ||
            !(va[i].color == vb[i].color) ||
            std::memcmp(&va[i].texCoord, &vb[i].texCoord, sizeof(Vec2)) != 0) {
            return false;
        }
    }
    const std::span<const int> ia = la.indices(a);
    const std::span<const int> ib = lb.indices(b);
    return std::equal(ia.begin(), ia.end(), ib.begin(), ib.end());
}

} // namespace eng
