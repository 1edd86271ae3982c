#include "engine/scene/RendererSink.h"

#include "engine/render/Renderer.h"

namespace eng {

void RendererSink::drawTriangles(Texture* texture, std::span<const Vertex> vertices,
                                 std::span<const int> indices) {
    renderer_.drawTriangles(texture, vertices, indices);
}

void RendererSink::drawQuad(Texture* texture, const std::array<Vertex, 4>& corners) {
    renderer_.drawQuad(texture, corners);
}

} // namespace eng
