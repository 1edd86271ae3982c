#pragma once

#include "engine/math/Color4B.h"
#include "engine/scene/Node.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace eng {
class LayerColor;
class SettingsStore;
class Sprite;
class Texture;
} // namespace eng

// What the player is told about saving, in one line: why progress is not being saved, or that
// a damaged save file was set aside; empty while all is well.
std::string saveNoticeText(const eng::SettingsStore& store);

// The picture of res/images that shows the same message ("notice-disk-full.png"; for a damaged
// file set aside, a generic one that does not name the file); empty while all is well.
std::string saveNoticePicture(const eng::SettingsStore& store);

// A thin strip along the bottom of the screen, over every scene (the director's notification node),
// showing saveNoticeText() for the game's settings store while there is something to say.
// The message is shown from its picture where there is one, so it reads the same on every
// system, and is drawn with a font at run time where there is none. A message naming the file
// is drawn first, its generic picture being the fallback.
class SaveNotice : public eng::Node {
public:
    // Draws a line of text; eng::renderTextTexture unless a test says otherwise.
    using TextRenderer =
        std::function<std::shared_ptr<eng::Texture>(const std::string&, int, eng::Color4B)>;

    static eng::RefPtr<SaveNotice> create(TextRenderer renderText = {});

    // The text shown now ("" when hidden).
    const std::string& text() const { return shown_; }
    // The line's picture or drawn text (null when hidden, or when neither could be had).
    const eng::Sprite* label() const { return label_.get(); }

    void visit(eng::DrawSink& sink, const eng::AffineTransform& parentToWorld,
               std::uint8_t parentOpacity) override;

    // Looks at the store again (drawing does it too).
    void refresh();

private:
    TextRenderer renderText_;
    std::string shown_;
    eng::RefPtr<eng::LayerColor> strip_;
    eng::RefPtr<eng::Sprite> label_;
};
