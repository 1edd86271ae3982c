#pragma once

#include <memory>
#include <string>
#include <unordered_map>

namespace eng {

class Texture;

// Decoded pictures by name, so that every sprite showing the same file shares one texture.
// Works without a renderer: textures keep their pixels and make GPU copies on first draw.
class TextureCache {
public:
    TextureCache() = default;
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    static TextureCache& getInstance();

    // The texture of a PNG or JPEG file, looked up along the resource search paths and loaded
    // on first request. nullptr if the file is missing or cannot be decoded (not remembered,
    // so a file that appears later is found).
    [[nodiscard]] std::shared_ptr<Texture> addImage(const std::string& fileName);

    // Registers a texture made elsewhere under `name`; replaces an earlier one of that name.
    void addTexture(const std::string& name, std::shared_ptr<Texture> texture);

    // The texture cached under `name` without loading anything; nullptr if none.
    std::shared_ptr<Texture> getTextureForKey(const std::string& name) const;

    // Forgets every texture. Textures still shown by sprites live on through their owners.
    void removeAll();

private:
    std::unordered_map<std::string, std::shared_ptr<Texture>> textures_;
};

} // namespace eng
