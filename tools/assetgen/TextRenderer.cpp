/*
 * Draws text with SDL_ttf at an enlarged size and averages its alpha into a trimmed coverage mask.
 * Fonts are opened on first use of a pixel size and cached, even from const methods, so calls on
 * one renderer must not overlap. The renderer closes its fonts when destroyed, which must happen
 * before SDL_ttf shuts down.
 */
#include "TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>

namespace assetgen {

namespace {

constexpr int kOversample = 4;

} // namespace

void TextRenderer::FontCloser::operator()(_TTF_Font* font) const {
    TTF_CloseFont(font);
}

std::optional<TextRenderer> TextRenderer::open(const std::string& fontPath) {
    TextRenderer renderer(fontPath);
    // Opening one size tests the path early; the font stays in the cache.
    if (renderer.fontOfSize(16) == nullptr) {
        return std::nullopt;
    }
    return renderer;
}

_TTF_Font* TextRenderer::fontOfSize(int pixels) const {
    auto it = fonts_.find(pixels);
    if (it == fonts_.end()) {
        FontHandle font(TTF_OpenFont(fontPath_.c_str(), pixels));
        if (font == nullptr) {
            return nullptr;
        }
        TTF_SetFontHinting(font.get(), TTF_HINTING_NONE);
        it = fonts_.emplace(pixels, std::move(font)).first;
    }
    return it->second.get();
}

Mask TextRenderer::render(const std::string& text, float size) const {
    const int pixels = static_cast<int>(std::lround(size * kOversample));
    _TTF_Font* font = text.empty() ? nullptr : fontOfSize(pixels);
    if (font == nullptr) {
        return Mask(0, 0);
    }
    SDL_Surface* drawn = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (drawn == nullptr) {
        return Mask(0, 0);
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(drawn);
    if (rgba == nullptr) {
        return Mask(0, 0);
    }
    // Rounded up so a partial last block keeps its pixel: 10 drawn columns need 3.
    const int width = (rgba->w + kOversample - 1) / kOversample;
    const int height = (rgba->h + kOversample - 1) / kOversample;
    Mask mask(width, height);
    const auto* bytes = static_cast<const unsigned char*>(rgba->pixels);
    // Sixteen samples of alpha 255 add up to exactly full coverage, 1.
    const float scale = 1.0f / (255.0f * kOversample * kOversample);
    for (int y = 0; y < rgba->h; ++y) {
        for (int x = 0; x < rgba->w; ++x) {
            // RGBA32 fixes the byte order, so alpha is the fourth byte on any platform. Rows
            // advance by `pitch`, which may exceed four bytes per pixel.
            const unsigned char a = bytes[y * rgba->pitch + x * 4 + 3];
            mask.at(x / kOversample, y / kOversample) += static_cast<float>(a) * scale;
        }
    }
    SDL_FreeSurface(rgba);
    const auto ink = mask.inkBounds();
    if (!ink) {
        return Mask(0, 0);
    }
    Mask trimmed(ink->right - ink->left, ink->bottom - ink->top);
    for (int y = 0; y < trimmed.height(); ++y) {
        for (int x = 0; x < trimmed.width(); ++x) {
            trimmed.at(x, y) = mask.at(x + ink->left, y + ink->top);
        }
    }
    return trimmed;
}

float TextRenderer::fitting(const std::string& text, float size, float maxWidth) const {
    float s = size;
    // Renders again at each size. The search ends at 6 or just below, so very long text may still
    // be wider than `maxWidth`.
    while (s > 6.0f && static_cast<float>(render(text, s).width()) > maxWidth) {
        s -= 1.0f;
    }
    return s;
}

} // namespace assetgen
