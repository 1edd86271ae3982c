/*
 * Draws one sprite frame as a textured quad. The init methods look up a frame or wrap a whole
 * texture and hand it to setSpriteFrame, which takes the content size from it and builds the quad
 * in the node's own units. Drawing moves a copy of that quad to world space and tints it; without
 * a frame or texture nothing is drawn.
 */
#include "engine/scene/Sprite.h"

#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/DrawSink.h"

namespace eng {

RefPtr<Sprite> Sprite::create() {
    return makeRef<Sprite>();
}

RefPtr<Sprite> Sprite::create(const std::string& fileName) {
    auto sprite = makeRef<Sprite>();
    // The result is dropped: if loading fails, the caller still gets a sprite, empty and of zero
    // size.
    sprite->initWithFile(fileName);
    return sprite;
}

RefPtr<Sprite> Sprite::createWithSpriteFrameName(const std::string& frameName) {
    auto sprite = makeRef<Sprite>();
    sprite->initWithSpriteFrameName(frameName);
    return sprite;
}

RefPtr<Sprite> Sprite::createWithSpriteFrame(std::shared_ptr<SpriteFrame> frame) {
    auto sprite = makeRef<Sprite>();
    sprite->setSpriteFrame(std::move(frame));
    return sprite;
}

RefPtr<Sprite> Sprite::createWithTexture(std::shared_ptr<Texture> texture) {
    auto sprite = makeRef<Sprite>();
    sprite->initWithTexture(std::move(texture));
    return sprite;
}

Sprite::Sprite() {
    setAnchorPoint({0.5f, 0.5f});
}

bool Sprite::initWithFile(const std::string& fileName) {
    return initWithTexture(TextureCache::getInstance().addImage(fileName));
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName) {
    auto frame = SpriteFrameCache::getInstance().getSpriteFrameByName(frameName);
    if (!frame) {
        // A failed lookup also clears what the sprite showed before, so no old picture or size
        // lingers.
        frame_.reset();
        setContentSize({});
        return false;
    }
    setSpriteFrame(std::move(frame));
    return true;
}

bool Sprite::initWithTexture(std::shared_ptr<Texture> texture) {
    auto frame = SpriteFrame::wholeTexture(std::move(texture));
    if (!frame) {
        frame_.reset();
        setContentSize({});
        return false;
    }
    setSpriteFrame(std::move(frame));
    return true;
}

void Sprite::setSpriteFrame(std::shared_ptr<SpriteFrame> frame) {
    frame_ = std::move(frame);
    // A null frame removes the picture but keeps the content size, unlike a failed init, which
    // zeroes it.
    if (frame_) {
        setContentSize(frame_->originalSize);
        buildQuad();
    }
}

bool Sprite::setSpriteFrame(const std::string& frameName) {
    auto frame = SpriteFrameCache::getInstance().getSpriteFrameByName(frameName);
    // Tested before the move below empties `frame`.
    const bool found = frame != nullptr;
    setSpriteFrame(std::move(frame));
    return found;
}

Texture* Sprite::getTexture() const {
    return frame_ ? frame_->texture.get() : nullptr;
}

void Sprite::buildQuad() {
    // Callers must have set frame_; it is dereferenced unchecked.
    const SpriteFrame& f = *frame_;
    // The trimmed region's size on screen: a rotated region is stored turned a quarter.
    const float w = f.rotated ? f.rect.size.height : f.rect.size.width;
    const float h = f.rotated ? f.rect.size.width : f.rect.size.height;
    // Its centre lies `offset` away from the centre of the untrimmed picture.
    const float x0 = (f.originalSize.width - w) * 0.5f + f.offset.x;
    const float y0 = (f.originalSize.height - h) * 0.5f + f.offset.y;
    // Corners run bottom-left, bottom-right, top-right, top-left. A 60 by 40 region of a 100 by 80
    // picture with offset (10, 0) starts at x0 = 20 + 10 = 30, y0 = 20.
    quad_[0].position = {x0, y0};
    quad_[1].position = {x0 + w, y0};
    quad_[2].position = {x0 + w, y0 + h};
    quad_[3].position = {x0, y0 + h};

    const Texture* texture = f.texture.get();
    // A missing or zero-sized texture counts as 1 to avoid dividing by zero.
    const float tw = texture != nullptr && texture->width() > 0 ? texture->width() : 1.0f;
    const float th = texture != nullptr && texture->height() > 0 ? texture->height() : 1.0f;
    const float left = f.rect.minX() / tw;
    const float right = f.rect.maxX() / tw;
    const float top = f.rect.minY() / th; // texture rows grow downward
    const float bottom = f.rect.maxY() / th;
    if (f.rotated) {
        // Turned 90 degrees clockwise in the sheet: the picture's bottom-left corner is the
        // region's top-left, its bottom-right the region's bottom-left, and so on.
        quad_[0].texCoord = {left, top};
        quad_[1].texCoord = {left, bottom};
        quad_[2].texCoord = {right, bottom};
        quad_[3].texCoord = {right, top};
    } else {
        // Node y grows upward and texture rows downward, so the lower corners take the larger v:
        // rows 20 to 60 of a texture 100 high give the bottom 0.6 and the top 0.2.
        quad_[0].texCoord = {left, bottom};
        quad_[1].texCoord = {right, bottom};
        quad_[2].texCoord = {right, top};
        quad_[3].texCoord = {left, top};
    }
}

void Sprite::draw(DrawSink& sink, const AffineTransform& nodeToWorld,
                  std::uint8_t displayedOpacity) {
    Texture* texture = getTexture();
    if (texture == nullptr || displayedOpacity == 0) {
        return;
    }
    const Color3B c = getColor();
    const Color4B colour(c.r, c.g, c.b, displayedOpacity);
    // Works on a copy, so quad_ stays in node units and can be reused each frame.
    std::array<Vertex, 4> corners = quad_;
    for (Vertex& v : corners) {
        v.position = nodeToWorld.apply(v.position);
        v.color = colour;
    }
    const BlendMode outer = sink.blendMode();
    // The sink is touched only when the blend mode differs, and the clip in force is passed along
    // unchanged.
    if (blend_ != outer) {
        sink.setDrawState(blend_, sink.clip());
    }
    if (frame_->opaque) {
        sink.drawOpaqueQuad(texture, corners);
    } else {
        sink.drawQuad(texture, corners);
    }
    if (blend_ != outer) {
        // Puts the outer mode back, or whatever is drawn next would inherit this sprite's
        // blending.
        sink.setDrawState(outer, sink.clip());
    }
}

} // namespace eng
