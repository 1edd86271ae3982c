/*
 * Builds the frame that shows a whole picture and reads single pixels back through a frame. Both
 * address the texture by the frame's region, so a picture packed into a page is handled like one
 * with a texture of its own.
 */
#include "engine/render/SpriteFrame.h"

#include "engine/render/Texture.h"

namespace eng {

std::shared_ptr<SpriteFrame> SpriteFrame::wholeTexture(std::shared_ptr<Texture> texture) {
    if (texture == nullptr) {
        return nullptr;
    }
    auto frame = std::make_shared<SpriteFrame>();
    const auto w = static_cast<float>(texture->width());
    const auto h = static_cast<float>(texture->height());
    frame->name = texture->name();
    frame->originalSize = Size(w, h);
    // Opaque edges too: the texture clamps at its own edges, a page's border repeats them.
    frame->opaque = texture->isOpaque();
    if (texture->page() != nullptr) {
        // With a picture placed at (100, 50) in its page, pixelAt(2, 3) reads the page's pixel
        // (102, 53).
        frame->rect = texture->placeInPage();
        frame->texture = texture->page();
    } else {
        frame->rect = Rect(0.0f, 0.0f, w, h);
        // Moved only here, after the size, name and opacity were read through the pointer.
        frame->texture = std::move(texture);
    }
    return frame;
}

Color4B SpriteFrame::pixelAt(int x, int y) const {
    if (texture == nullptr || x < 0 || y < 0 || x >= static_cast<int>(rect.size.width) ||
        y >= static_cast<int>(rect.size.height)) {
        return {0, 0, 0, 0};
    }
    return texture->pixelAt(static_cast<int>(rect.origin.x) + x,
                            static_cast<int>(rect.origin.y) + y);
}

} // namespace eng
