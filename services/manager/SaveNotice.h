#pragma once

#include "engine/scene/Node.h"

#include <cstdint>
#include <string>

namespace eng {
class LayerColor;
class SettingsStore;
class Sprite;
} // namespace eng

// What the player is told about saving, in one line: why progress is not being saved, or that
// a damaged save file was set aside; empty while all is well.
std::string saveNoticeText(const eng::SettingsStore& store);

// A thin strip along the bottom of the screen, over every scene (the director's notification node),
// showing saveNoticeText() for the game's settings store while there is something to say.
class SaveNotice : public eng::Node {
public:
    static eng::RefPtr<SaveNotice> create();

    // The text shown now ("" when hidden).
    const std::string& text() const { return shown_; }

    void visit(eng::DrawSink& sink, const eng::AffineTransform& parentToWorld,
               std::uint8_t parentOpacity) override;

    // Looks at the store again (drawing does it too).
    void refresh();

private:
    std::string shown_;
    eng::RefPtr<eng::LayerColor> strip_;
    eng::RefPtr<eng::Sprite> label_;
};
