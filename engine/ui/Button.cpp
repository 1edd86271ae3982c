/*
 * Keeps up to three pictures for a button and shows one of them through a single child sprite.
 * Loads, colour changes and onLookChanged() all end in updateLook(), which picks the picture, sets
 * the tint and then lays the sprite out, so draw() only has to draw the sprite as it stands.
 */
#include "engine/ui/Button.h"

#include "engine/render/SpriteFrame.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Picture.h"

namespace eng {

namespace {

// How much a picture darkens while pressed when there is no pressed picture.
constexpr int kPressedShade = 180;

// The product is computed as int, so it cannot overflow a byte before the division: 200 * 180 /
// 255 gives 141, and 255 gives 180.
std::uint8_t shade(std::uint8_t channel) {
    return static_cast<std::uint8_t>(channel * kPressedShade / 255);
}

// The slot is overwritten before the result is known, so a failed load also drops the earlier
// picture.
bool load(std::shared_ptr<SpriteFrame>& slot, const std::string& name, TextureKind kind) {
    slot = findPicture(name, kind);
    return name.empty() || slot != nullptr;
}

} // namespace

RefPtr<Button> Button::create() {
    return makeRef<Button>();
}

RefPtr<Button> Button::create(const std::string& normal, const std::string& pressed,
                              const std::string& disabled, TextureKind kind) {
    auto button = makeRef<Button>();
    button->loadTextures(normal, pressed, disabled, kind);
    return button;
}

// updateLook() and draw() dereference the sprite unchecked, so it has to exist from construction
// on.
Button::Button() : picture_(Sprite::create()) {
    setAnchorPoint({0.5f, 0.5f});
    setTouchEnabled(true);
}

Button::~Button() = default;

bool Button::loadTextureNormal(const std::string& name, TextureKind kind) {
    const bool found = load(normal_, name, kind);
    updateLook();
    return found;
}

bool Button::loadTexturePressed(const std::string& name, TextureKind kind) {
    const bool found = load(pressed_, name, kind);
    updateLook();
    return found;
}

bool Button::loadTextureDisabled(const std::string& name, TextureKind kind) {
    const bool found = load(disabled_, name, kind);
    updateLook();
    return found;
}

bool Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled, TextureKind kind) {
    // Separate locals keep && from skipping later loads when an earlier name is missing.
    const bool normalFound = load(normal_, normal, kind);
    const bool pressedFound = load(pressed_, pressed, kind);
    const bool disabledFound = load(disabled_, disabled, kind);
    updateLook();
    return normalFound && pressedFound && disabledFound;
}

// Not bright wins over highlighted. The result refers to a member, so a later load changes what it
// shows.
const std::shared_ptr<SpriteFrame>& Button::getShownPicture() const {
    if (!isBright()) {
        return disabled_ ? disabled_ : normal_;
    }
    if (isHighlighted() && pressed_) {
        return pressed_;
    }
    return normal_;
}

// The base stores the colour first because updateLook() reads it back through getColor().
void Button::setColor(Color3B color) {
    Widget::setColor(color);
    updateLook();
}

void Button::draw(DrawSink& sink, const AffineTransform& nodeToWorld,
                  std::uint8_t displayedOpacity) {
    drawPart(*picture_, sink, nodeToWorld, displayedOpacity);
}

void Button::onLookChanged() {
    updateLook();
}

void Button::layoutParts() {
    if (isSizeFollowsContent()) {
        // The normal picture gives the size, so pressing never changes what can be hit.
        Node::setContentSize(normal_ ? normal_->originalSize : Size());
    }
    placePart(*picture_, !isSizeFollowsContent());
}

void Button::updateLook() {
    const std::shared_ptr<SpriteFrame>& shown = getShownPicture();
    picture_->setSpriteFrame(shown);
    if (!shown) {
        // An empty sprite keeps its old size; make it match nothing.
        picture_->setContentSize({});
    }
    // Starting from the button's own colour, not the sprite's, keeps repeated updates from
    // darkening the picture further each time.
    Color3B color = getColor();
    if (isBright() && isHighlighted() && !pressed_) {
        color = {shade(color.r), shade(color.g), shade(color.b)};
    }
    picture_->setColor(color);
    layoutParts();
}

} // namespace eng
