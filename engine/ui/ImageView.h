#pragma once

#include "engine/base/RefPtr.h"
#include "engine/ui/TextureKind.h"
#include "engine/ui/Widget.h"

#include <memory>
#include <string>

namespace eng {

class Sprite;
struct SpriteFrame;

// A picture in a layout. Its size follows the picture unless setSizeFollowsContent(false),
// which stretches the picture to the size set.
class ImageView : public Widget {
public:
    static RefPtr<ImageView> create();
    static RefPtr<ImageView> create(const std::string& name, TextureKind kind = TextureKind::Frame);
    ImageView();
    ~ImageView() override;

    // Shows another picture; an empty name shows none. False if the name is not empty and
    // there is no such picture (nothing is shown then).
    bool loadTexture(const std::string& name, TextureKind kind = TextureKind::Frame);
    const std::shared_ptr<SpriteFrame>& getPicture() const { return picture_; }

    void setColor(Color3B color) override;

    void draw(DrawSink& sink, const AffineTransform& nodeToWorld,
              std::uint8_t displayedOpacity) override;

protected:
    void layoutParts() override;

private:
    std::shared_ptr<SpriteFrame> picture_;
    RefPtr<Sprite> sprite_;
};

} // namespace eng
