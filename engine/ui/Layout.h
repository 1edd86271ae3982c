#pragma once

#include "engine/base/RefPtr.h"
#include "engine/math/Color3B.h"
#include "engine/ui/TextureKind.h"
#include "engine/ui/Widget.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace eng {

class Sprite;
struct SpriteFrame;

// A panel that holds other widgets. It may fill its content rectangle with a colour and, over
// that, a background picture stretched to its size. Anchored at its lower-left corner.
class Layout : public Widget {
public:
    static RefPtr<Layout> create();
    Layout();
    ~Layout() override;

    // The fill's opacity is its own; children are not faded by it.
    void setBackgroundColor(Color3B color, std::uint8_t opacity = 255);
    void clearBackgroundColor() { backgroundColor_.reset(); }
    std::optional<Color3B> getBackgroundColor() const { return backgroundColor_; }
    std::uint8_t getBackgroundOpacity() const { return backgroundOpacity_; }

    // An empty name removes the picture. False if the name is not empty and there is no such
    // picture (nothing is shown then).
    bool setBackgroundImage(const std::string& name, TextureKind kind = TextureKind::Frame);
    const std::shared_ptr<SpriteFrame>& getBackgroundImage() const { return image_; }

    void draw(DrawSink& sink, const AffineTransform& nodeToWorld,
              std::uint8_t displayedOpacity) override;

protected:
    void layoutParts() override;

private:
    std::optional<Color3B> backgroundColor_;
    std::uint8_t backgroundOpacity_ = 255;
    std::shared_ptr<SpriteFrame> image_;
    RefPtr<Sprite> sprite_;
};

} // namespace eng
