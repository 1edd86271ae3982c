/*
 * Draws a container's background: an optional plain colour, then an optional image above it. The
 * setter for the colour only stores values that draw() reads, while the one for the image also
 * updates and places the sprite. Neither changes the container's own size.
 */
#include "engine/ui/Layout.h"

#include "engine/render/SpriteFrame.h"
#include "engine/render/Vertex.h"
#include "engine/scene/DrawSink.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Picture.h"

#include <array>

namespace eng {

RefPtr<Layout> Layout::create() {
    return makeRef<Layout>();
}

Layout::Layout() : sprite_(Sprite::create()) {}

Layout::~Layout() = default;

void Layout::setBackgroundColor(Color3B color, std::uint8_t opacity) {
    backgroundColor_ = color;
    backgroundOpacity_ = opacity;
}

bool Layout::setBackgroundImage(const std::string& name, TextureKind kind) {
    image_ = findPicture(name, kind);
    sprite_->setSpriteFrame(image_);
    if (!image_) {
        sprite_->setContentSize({});
    }
    layoutParts();
    return name.empty() || image_ != nullptr;
}

void Layout::draw(DrawSink& sink, const AffineTransform& nodeToWorld,
                  std::uint8_t displayedOpacity) {
    const Size size = getContentSize();
    // An unset colour or an empty area produces no quad.
    if (backgroundColor_ && size.width > 0.0f && size.height > 0.0f) {
        // The background's own opacity is combined with the displayed one, so the colour fades
        // along with the node.
        const std::uint8_t alpha = multiplyOpacity(backgroundOpacity_, displayedOpacity);
        if (alpha > 0) {
            const Color4B c(backgroundColor_->r, backgroundColor_->g, backgroundColor_->b, alpha);
            // Corners run around the rectangle from the local origin; the second texture
            // coordinate falls from 1 to 0 as y grows.
            const std::array<Vertex, 4> corners = {
                Vertex{nodeToWorld.apply({0.0f, 0.0f}), c, {0.0f, 1.0f}},
                Vertex{nodeToWorld.apply({size.width, 0.0f}), c, {1.0f, 1.0f}},
                Vertex{nodeToWorld.apply({size.width, size.height}), c, {1.0f, 0.0f}},
                Vertex{nodeToWorld.apply({0.0f, size.height}), c, {0.0f, 0.0f}},
            };
            sink.drawQuad(nullptr, corners);
        }
    }
    // Drawn after the colour, so the colour shows only where the image lets it through.
    if (image_) {
        drawPart(*sprite_, sink, nodeToWorld, displayedOpacity);
    }
}

void Layout::layoutParts() {
    // Always true here: the image is fitted to the container, never the reverse.
    placePart(*sprite_, true);
}

} // namespace eng
