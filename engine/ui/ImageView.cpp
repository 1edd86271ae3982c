/*
 * Shows one picture through a child sprite. loadTexture() hands the picture to the sprite and lays
 * it out again, and layoutParts() either takes the view's size from the picture or fits the sprite
 * to the size already set.
 */
#include "engine/ui/ImageView.h"

#include "engine/render/SpriteFrame.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Picture.h"

namespace eng {

RefPtr<ImageView> ImageView::create() {
    return makeRef<ImageView>();
}

RefPtr<ImageView> ImageView::create(const std::string& name, TextureKind kind) {
    auto view = makeRef<ImageView>();
    view->loadTexture(name, kind);
    return view;
}

ImageView::ImageView() : sprite_(Sprite::create()) {
    setAnchorPoint({0.5f, 0.5f});
}

ImageView::~ImageView() = default;

bool ImageView::loadTexture(const std::string& name, TextureKind kind) {
    picture_ = findPicture(name, kind);
    sprite_->setSpriteFrame(picture_);
    // Without a picture the sprite is given an empty size, so no earlier picture's size lingers.
    if (!picture_) {
        sprite_->setContentSize({});
    }
    layoutParts();
    return name.empty() || picture_ != nullptr;
}

void ImageView::setColor(Color3B color) {
    Widget::setColor(color);
    sprite_->setColor(color);
}

void ImageView::draw(DrawSink& sink, const AffineTransform& nodeToWorld,
                     std::uint8_t displayedOpacity) {
    drawPart(*sprite_, sink, nodeToWorld, displayedOpacity);
}

void ImageView::layoutParts() {
    if (isSizeFollowsContent()) {
        // With no picture the view shrinks to a default Size.
        Node::setContentSize(picture_ ? picture_->originalSize : Size());
    }
    placePart(*sprite_, !isSizeFollowsContent());
}

} // namespace eng
