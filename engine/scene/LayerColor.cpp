/*
 * Draws a node-sized rectangle of one colour. The colour's red, green and blue are kept as the
 * node's own colour and its alpha apart, so setColor changes the hue without touching the alpha.
 * The two meet again when drawing, where the alpha is combined with the displayed opacity.
 */
#include "engine/scene/LayerColor.h"

#include "engine/director/Director.h"
#include "engine/render/Vertex.h"
#include "engine/scene/DrawSink.h"

#include <array>

namespace eng {

RefPtr<LayerColor> LayerColor::create() {
    return makeRef<LayerColor>();
}

RefPtr<LayerColor> LayerColor::create(Color4B color) {
    auto layer = makeRef<LayerColor>();
    layer->initWithColor(color);
    return layer;
}

RefPtr<LayerColor> LayerColor::create(Color4B color, float width, float height) {
    auto layer = makeRef<LayerColor>();
    layer->initWithColor(color, width, height);
    return layer;
}

LayerColor::LayerColor() {
    setColor({0, 0, 0});
}

bool LayerColor::initWithColor(Color4B color) {
    // Read once: the layer does not follow a later change of the visible size.
    const Size visible = Director::getInstance().getVisibleSize();
    return initWithColor(color, visible.width, visible.height);
}

bool LayerColor::initWithColor(Color4B color, float width, float height) {
    setFillColor(color);
    setContentSize({width, height});
    return true;
}

void LayerColor::setFillColor(Color4B color) {
    setColor({color.r, color.g, color.b});
    fillAlpha_ = color.a;
}

// Reflects a later setColor as well, since only the alpha is stored here.
Color4B LayerColor::getFillColor() const {
    const Color3B c = getColor();
    return {c.r, c.g, c.b, fillAlpha_};
}

void LayerColor::draw(DrawSink& sink, const AffineTransform& nodeToWorld,
                      std::uint8_t displayedOpacity) {
    const std::uint8_t alpha = multiplyOpacity(fillAlpha_, displayedOpacity);
    const Size size = getContentSize();
    // An invisible or empty layer sends nothing to the sink.
    if (alpha == 0 || size.width <= 0.0f || size.height <= 0.0f) {
        return;
    }
    const Color3B c = getColor();
    const Color4B colour(c.r, c.g, c.b, alpha);
    // Counter-clockwise from bottom-left, as the sink expects: a 100 by 50 layer gives (0, 0),
    // (100, 0), (100, 50) and (0, 50) before the transform.
    const std::array<Vertex, 4> corners = {
        Vertex{nodeToWorld.apply({0.0f, 0.0f}), colour, {0.0f, 1.0f}},
        Vertex{nodeToWorld.apply({size.width, 0.0f}), colour, {1.0f, 1.0f}},
        Vertex{nodeToWorld.apply({size.width, size.height}), colour, {1.0f, 0.0f}},
        Vertex{nodeToWorld.apply({0.0f, size.height}), colour, {0.0f, 0.0f}},
    };
    sink.drawOpaqueQuad(nullptr, corners); // the sink checks the alpha
}

} // namespace eng
