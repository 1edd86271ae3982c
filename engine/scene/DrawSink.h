#pragma once

#include "engine/math/Rect.h"
#include "engine/render/DrawState.h"
#include "engine/render/Vertex.h"

#include <array>
#include <optional>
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
    // The blend mode and the clip (a rectangle in design units; none: the whole target) of
    // the draws from now on. A frame starts with alpha blending and no clip. A node that
    // changes them puts back what it found.
    void setDrawState(BlendMode blend, const std::optional<Rect>& clip) {
        blend_ = blend;
        clip_ = clip;
        applyDrawState(blend, clip);
    }
    BlendMode blendMode() const { return blend_; }
    const std::optional<Rect>& clip() const { return clip_; }

protected:
    // A sink that only records geometry may ignore the state.
    virtual void applyDrawState(BlendMode /*blend*/, const std::optional<Rect>& /*clip*/) {}

private:
    BlendMode blend_ = BlendMode::Alpha;
    std::optional<Rect> clip_;
};

} // namespace eng
