#include "engine/render/TextureCache.h"

#include "engine/platform/FileUtils.h"
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

namespace eng {

TextureCache& TextureCache::getInstance() {
    static TextureCache instance;
    return instance;
}

std::shared_ptr<Texture> TextureCache::addImage(const std::string& fileName) {
    if (auto cached = getTextureForKey(fileName)) {
        return cached;
    }
    const std::string fullPath = FileUtils::getInstance().fullPathForFilename(fileName);
    if (fullPath.empty()) {
        SDL_Log("TextureCache: no file '%s'", fileName.c_str());
        return nullptr;
    }
    // The same file may be asked for by a short name and by its full path.
    if (auto cached = getTextureForKey(fullPath)) {
        textures_[fileName] = cached;
        return cached;
    }
    auto texture = Texture::fromSurface(IMG_Load(fullPath.c_str()), fileName);
    if (texture == nullptr) {
        SDL_Log("TextureCache: cannot decode '%s': %s", fullPath.c_str(), IMG_GetError());
        return nullptr;
    }
    textures_[fileName] = texture;
    textures_[fullPath] = texture;
    return texture;
}

void TextureCache::addTexture(const std::string& name, std::shared_ptr<Texture> texture) {
    if (texture == nullptr) {
        textures_.erase(name);
        return;
    }
    textures_[name] = std::move(texture);
}

std::shared_ptr<Texture> TextureCache::getTextureForKey(const std::string& name) const {
    const auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::removeAll() {
    textures_.clear();
}

} // namespace eng
