#pragma once

#include "engine/render/Vertex.h"

#include <array>
#include <span>

namespace eng {

class Texture;

// Where nodes send their geometry while a scene is drawn: the renderer in the game
// (RendererSink), a recorder in tests. Positions are in design units (world space, y up).
class DrawSink {
public:
    virtual ~DrawSink() = default;

    // A null texture draws solid colour.
    virtual void drawTriangles(Texture* texture, std::span<const Vertex> vertices,
                               std::span<const int> indices) = 0;
    // Corners in the order bottom-left, bottom-right, top-right, top-left.
    virtual void drawQuad(Texture* texture, const std::array<Vertex, 4>& corners) = 0;
    // A quad of a picture (or, with a null texture, a colour) without transparent texels
    // where it is sampled: at full opacity it hides whatever is beneath it, so a sink that
    // looks at whole frames may leave out what it covers.
    virtual void drawOpaqueQuad(Texture* texture, const std::array<Vertex, 4>& corners) {
        drawQuad(texture, corners);
    }
};

} // namespace eng
