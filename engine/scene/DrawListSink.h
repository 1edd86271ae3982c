#pragma once

#include "engine/scene/DrawSink.h"

namespace eng {

class DrawList;

// Keeps the scene's geometry in a DrawList, to be looked at and drawn as a whole frame.
class DrawListSink final : public DrawSink {
public:
    explicit DrawListSink(DrawList& list) : list_(list) {}

    void drawTriangles(Texture* texture, std::span<const Vertex> vertices,
                       std::span<const int> indices) override;
    void drawQuad(Texture* texture, const std::array<Vertex, 4>& corners) override;
    void drawOpaqueQuad(Texture* texture, const std::array<Vertex, 4>& corners) override;

protected:
    void applyDrawState(BlendMode blend, const std::optional<Rect>& clip) override;

private:
    DrawList& list_;
};

} // namespace eng
