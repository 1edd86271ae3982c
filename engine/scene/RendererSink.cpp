/*
 * Passes triangles and quads straight to the renderer and turns the scene's blend mode and
 * optional clip into a draw state.
 */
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

void RendererSink::applyDrawState(BlendMode blend, const std::optional<Rect>& clip) {
    DrawState state;
    state.blend = blend;
    if (clip) {
        const Size size = renderer_.outputSizePixels();
        state.clipped = true;
        // The clip comes in design units while the draw state needs output pixels, so it is
        // converted with the renderer's current transform and output size.
        state.clip = pixelsInside(renderer_.designToPixels(), *clip, static_cast<int>(size.width),
                                  static_cast<int>(size.height));
    }
    renderer_.setDrawState(state);
}

} // namespace eng
