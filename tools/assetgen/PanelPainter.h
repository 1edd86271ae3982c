#pragma once

#include "Canvas.h"
#include "Rgba.h"

#include <optional>
#include <string>

namespace assetgen {

class TextRenderer;

// Panels, plates, captions and banners: the larger pictures of menus, overlays and dialogs.
namespace panels {

struct Tab {
    std::string title;
    Rgba colour;
};

// A rounded night-blue panel; with a tab, a raised title tab sits on its top edge.
Canvas panel(const TextRenderer& fonts, int width, int height, const std::optional<Tab>& tab);

// A dialog panel with a tab and a message in its upper part; the lower part is left for two
// buttons. `stars` puts a row of five gold stars above the message (the rating prompt).
Canvas dialog(const TextRenderer& fonts, int width, int height, const Tab& tab,
              const std::string& message, bool stars);

// A dark recessed plate for numbers; with `crownCaption`, a crown and "BEST" on its left.
Canvas plate(const TextRenderer& fonts, int width, int height, bool crownCaption);

// A caption word in light lilac ("SCORE"), or gold with a crown ("BEST").
Canvas caption(const TextRenderer& fonts, int width, int height, const std::string& text,
               bool crowned);

// "over_brovik.png": a ribbon reading "GAME OVER".
Canvas gameOverBanner(const TextRenderer& fonts);

// The menu title: the game's name on lettered blocks over a "BLOCK PUZZLE" ribbon.
Canvas title(const TextRenderer& fonts);

} // namespace panels

} // namespace assetgen
