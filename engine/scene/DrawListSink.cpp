/*
 * Passes each draw call on to the DrawList, with quads turned into indexed triangles and clips
 * into pixels.
 */
#include "engine/scene/DrawListSink.h"

#include "engine/render/DrawList.h"

namespace eng {

namespace {

// Two triangles sharing the diagonal from bottom-left to top-right, for corners in the order
// DrawSink gives.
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

void DrawListSink::applyDrawState(BlendMode blend, const std::optional<Rect>& clip) {
    DrawState state;
    state.blend = blend;
    // Without a clip, the state keeps its defaults. The output size is cut to whole pixels before
    // it bounds the clip.
    if (clip) {
        const Size size = list_.outputSize();
        state.clipped = true;
        state.clip = pixelsInside(list_.designToPixels(), *clip, static_cast<int>(size.width),
                                  static_cast<int>(size.height));
    }
    list_.setState(state);
}

} // namespace eng
