#include "engine/scene/DrawListSink.h"

#include "engine/render/DrawList.h"

namespace eng {

namespace {

constexpr int kQuadIndices[] = {0, 1, 2, 0, 2, 3};

} // namespace

void DrawListSink::drawTriangles(Texture* texture, std::span<const Vertex> vertices,
                                 std::span<const int> indices) {
    list_.add(texture, vertices, indices, false);
}

void DrawListSink::drawQuad(Texture* texture, const std::array<Vertex, 4>& corners) {
    list_.add(texture, corners, kQuadIndices, false);
}

void DrawListSink::drawOpaqueQuad(Texture* texture, const std::array<Vertex, 4>& corners) {
    list_.add(texture, corners, kQuadIndices, true);
}

} // namespace eng
