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
    frame->rect = Rect(0.0f, 0.0f, w, h);
    frame->originalSize = Size(w, h);
    frame->texture = std::move(texture);
    return frame;
}

} // namespace eng
