/*
 * Renders a line of text into a texture with SDL_ttf. Fonts are opened at first use and kept in a
 * process-wide map, one per pixel height, until closeTextFonts empties it.
 */
#include "engine/render/TextTexture.h"

#include "engine/platform/FileUtils.h"
#include "engine/render/Texture.h"

#include <SDL_ttf.h>

#include <map>
#include <memory>

namespace eng {

namespace {

constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct FontCloser {
    void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};

std::map<int, std::unique_ptr<TTF_Font, FontCloser>>& openFonts() {
    static std::map<int, std::unique_ptr<TTF_Font, FontCloser>> fonts;
    return fonts;
}

TTF_Font* fontOfHeight(int pixelHeight) {
    auto& fonts = openFonts();
    if (const auto found = fonts.find(pixelHeight); found != fonts.end()) {
        return found->second.get();
    }
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        return nullptr;
    }
    std::string path = FileUtils::getInstance().fullPathForFilename("fonts/notice.ttf");
    if (path.empty()) {
        path = kSystemFont;
    }
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelHeight);
    if (font == nullptr) {
        return nullptr;
    }
    // Only an opened font enters the map, so after a failure the next text of that height tries
    // again.
    fonts[pixelHeight].reset(font);
    return font;
}

} // namespace

std::shared_ptr<Texture> renderTextTexture(const std::string& text, int pixelHeight,
                                           Color4B colour) {
    if (text.empty() || pixelHeight <= 0) {
        return nullptr;
    }
    TTF_Font* font = fontOfHeight(pixelHeight);
    if (font == nullptr) {
        return nullptr;
    }
    const SDL_Color sdlColour{colour.r, colour.g, colour.b, colour.a};
    // The surface is handed over, and a null one from a failed rendering comes back as a null
    // texture. With no pixel source given, the texture keeps its pixels in memory for later
    // uploads.
    return Texture::fromSurface(TTF_RenderUTF8_Blended(font, text.c_str(), sdlColour),
                                "text:" + text);
}

void closeTextFonts() {
    // Destroys the fonts through FontCloser, so pointers from fontOfHeight must not be kept across
    // this call.
    openFonts().clear();
}

} // namespace eng
