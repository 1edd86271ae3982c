#pragma once

#include "Mask.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

struct _TTF_Font;

namespace assetgen {

// Turns text into coverage masks with one TrueType font. Glyphs are drawn four times larger
// and averaged down, which gives smooth edges and sizes between whole pixels.
class TextRenderer {
public:
    // nullopt if the font cannot be opened (SDL_ttf must be initialised).
    [[nodiscard]] static std::optional<TextRenderer> open(const std::string& fontPath);

    // The ink of `text` at `size` pixels (the font's em size), trimmed to the covered pixels;
    // an empty mask for empty text.
    Mask render(const std::string& text, float size) const;

    // The largest size up to `size` at which the ink of `text` is at most `maxWidth` wide.
    float fitting(const std::string& text, float size, float maxWidth) const;

private:
    struct FontCloser {
        void operator()(_TTF_Font* font) const;
    };
    using FontHandle = std::unique_ptr<_TTF_Font, FontCloser>;

    explicit TextRenderer(std::string fontPath) : fontPath_(std::move(fontPath)) {}
    _TTF_Font* fontOfSize(int pixels) const;

    std::string fontPath_;
    mutable std::map<int, FontHandle> fonts_;
};

} // namespace assetgen
