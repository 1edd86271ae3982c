#pragma once

#include "engine/base/RefPtr.h"
#include "engine/math/Color4B.h"
#include "engine/scene/Layer.h"

namespace eng {

// A layer that fills its content rectangle with one colour. The fill's alpha belongs to the
// fill alone: a transparent colour layer still shows its children at full opacity.
class LayerColor : public Layer {
public:
    static RefPtr<LayerColor> create();
    // As large as the visible area.
    static RefPtr<LayerColor> create(Color4B color);
    static RefPtr<LayerColor> create(Color4B color, float width, float height);
    // Transparent black, as large as the visible area.
    LayerColor();

    // Always succeeds; subclasses building their screen call it first.
    bool initWithColor(Color4B color);
    bool initWithColor(Color4B color, float width, float height);

    void setFillColor(Color4B color);
    Color4B getFillColor() const;

    void draw(DrawSink& sink, const AffineTransform& nodeToWorld,
              std::uint8_t displayedOpacity) override;

private:
    std::uint8_t fillAlpha_ = 0;
};

} // namespace eng
