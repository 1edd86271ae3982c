/*
 * Adapts a Renderer to the DrawSink interface, so scene nodes can draw without knowing the
 * renderer.
 */
#pragma once

#include "engine/scene/DrawSink.h"

namespace eng {

class Renderer;

// Hands the scene's geometry to the SDL renderer.
class RendererSink final : public DrawSink {
public:
    explicit RendererSink(Renderer& renderer) : renderer_(renderer) {}

    void drawTriangles(Texture* texture, std::span<const Vertex> vertices,
                       std::span<const int> indices) override;
    void drawQuad(Texture* texture, const std::array<Vertex, 4>& corners) override;

protected:
    void applyDrawState(BlendMode blend, const std::optional<Rect>& clip) override;

private:
    // Held by reference and not owned: the renderer has to outlive the sink.
    Renderer& renderer_;
};

} // namespace eng
