/*
 * Turns file names into shared textures, loading a file only when neither the name asked for nor
 * its full path is cached. A newly decoded picture goes to the atlas if it may and fits, otherwise
 * into a texture of its own, and is then uploaded if a live renderer is set. Both names are
 * entered in one map, which also holds textures registered by hand.
 */
#include "engine/render/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/RendererRegistry.h"
#include "engine/render/SurfacePixels.h"
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

namespace eng {

TextureCache& TextureCache::getInstance() {
    static TextureCache instance;
    return instance;
}

// A cached entry is returned whatever packing is asked for, so the first load decides. A name
// registered through addTexture comes before a file of that name.
std::shared_ptr<Texture> TextureCache::addImage(const std::string& fileName, Packing packing) {
    if (auto cached = getTextureForKey(fileName)) {
        return cached;
    }
    const std::string fullPath = FileUtils::getInstance().fullPathForFilename(fileName);
    if (fullPath.empty()) {
        log::warning("TextureCache: no file '%s'", fileName.c_str());
        return nullptr;
    }
    // The same file may be asked for by a short name and by its full path.
    if (auto cached = getTextureForKey(fullPath)) {
        // The next request by this name then skips the path search.
        textures_[fileName] = cached;
        return cached;
    }
    SDL_Surface* decoded = toRgba32(IMG_Load(fullPath.c_str()));
    if (decoded == nullptr) {
        log::warning("TextureCache: cannot decode '%s': %s", fullPath.c_str(), IMG_GetError());
        return nullptr;
    }
    // Holds its own copy of the path, as the texture may call it long after this function returns.
    Texture::PixelSource again = [fullPath] { return IMG_Load(fullPath.c_str()); };
    std::shared_ptr<Texture> texture;
    if (packing == Packing::Allowed && TextureAtlas::accepts(decoded->w, decoded->h)) {
        texture = atlas_.pack(decoded, fileName, again);
    }
    if (texture != nullptr) {
        // pack() only reads the surface, so it is freed here; fromSurface takes it over instead.
        SDL_FreeSurface(decoded);
    } else {
        texture = Texture::fromSurface(decoded, fileName, std::move(again));
    }
    if (texture == nullptr) {
        return nullptr;
    }
    if (uploadRenderer_ != nullptr &&
        RendererRegistry::isAlive(uploadRenderer_, uploadGeneration_)) {
        // The result is not looked at: a failed upload still leaves the texture cached and
        // returned.
        texture->sdlTexture(uploadRenderer_);
    }
    textures_[fileName] = texture;
    textures_[fullPath] = texture;
    loadedFiles_.push_back(fullPath);
    return texture;
}

void TextureCache::addTexture(const std::string& name, std::shared_ptr<Texture> texture) {
    if (texture == nullptr) {
        // Only this key goes; a file loaded under a short name is still found by its full path.
        textures_.erase(name);
        return;
    }
    textures_[name] = std::move(texture);
}

std::shared_ptr<Texture> TextureCache::getTextureForKey(const std::string& name) const {
    const auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

// The upload renderer stays set, so later loads still go to it.
void TextureCache::removeAll() {
    textures_.clear();
    atlas_.clear();
    loadedFiles_.clear();
}

void TextureCache::setUploadRenderer(SDL_Renderer* renderer) {
    uploadRenderer_ = renderer;
    // Kept beside the pointer so that addImage can ask whether this very renderer is still alive
    // before using it.
    uploadGeneration_ = renderer != nullptr ? RendererRegistry::generationOf(renderer) : 0;
}

} // namespace eng
