#pragma once

#include "engine/base/RefPtr.h"
#include "engine/ui/TextureKind.h"
#include "engine/ui/Widget.h"

#include <memory>
#include <string>

namespace eng {

class Sprite;
struct SpriteFrame;

// A pressable picture with a normal, a pressed and a disabled look. Touch-enabled from the
// start. While a touch holds it pressed it shows the pressed picture, or without one the
// normal picture darkened; when not bright it shows the disabled picture, or without one the
// normal picture. Its size follows the normal picture unless setSizeFollowsContent(false).
class Button : public Widget {
public:
    static RefPtr<Button> create();
    // Pictures from sprite-sheet frames (TextureKind::Frame) or picture files.
    static RefPtr<Button> create(const std::string& normal, const std::string& pressed = "",
                                 const std::string& disabled = "",
                                 TextureKind kind = TextureKind::Frame);
    Button();
    ~Button() override;

    // Each load sets one picture; an empty name clears it. False if the name is not empty and
    // there is no such picture (the picture is then cleared too: nothing is shown for it).
    bool loadTextureNormal(const std::string& name, TextureKind kind = TextureKind::Frame);
    bool loadTexturePressed(const std::string& name, TextureKind kind = TextureKind::Frame);
    bool loadTextureDisabled(const std::string& name, TextureKind kind = TextureKind::Frame);
    // All three; true if every non-empty name was found.
    bool loadTextures(const std::string& normal, const std::string& pressed,
                      const std::string& disabled, TextureKind kind = TextureKind::Frame);

    const std::shared_ptr<SpriteFrame>& getNormalPicture() const { return normal_; }
    const std::shared_ptr<SpriteFrame>& getPressedPicture() const { return pressed_; }
    const std::shared_ptr<SpriteFrame>& getDisabledPicture() const { return disabled_; }
    // The picture shown now, following the state; null if that is none.
    const std::shared_ptr<SpriteFrame>& getShownPicture() const;

    // The tint of the picture; pressed without a pressed picture darkens it further.
    void setColor(Color3B color) override;

    void draw(DrawSink& sink, const AffineTransform& nodeToWorld,
              std::uint8_t displayedOpacity) override;

protected:
    void onLookChanged() override;
    void layoutParts() override;

private:
    void updateLook();

    std::shared_ptr<SpriteFrame> normal_;
    std::shared_ptr<SpriteFrame> pressed_;
    std::shared_ptr<SpriteFrame> disabled_;
    RefPtr<Sprite> picture_;
};

} // namespace eng
