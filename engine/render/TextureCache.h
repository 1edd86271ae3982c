#pragma once

#include "engine/render/TextureAtlas.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;

namespace eng {

class Texture;

// Decoded pictures by name, so that every sprite showing the same file shares one texture.
// Small pictures are packed into shared pages as they load (TextureAtlas), so that frames
// drawing many of them batch well. With an upload renderer set, each picture goes to the GPU
// as it loads and its decoded pixels are let go at once (decoded again only if read back);
// without one, textures keep their pixels and upload on first draw.
class TextureCache {
public:
    TextureCache() = default;
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    static TextureCache& getInstance();

    enum class Packing { Allowed, Never };

    // The texture of a PNG or JPEG file, looked up along the resource search paths and loaded
    // on first request. nullptr if the file is missing or cannot be decoded (not remembered,
    // so a file that appears later is found). Packing::Never keeps the picture in a texture
    // of its own (sprite sheets, already packed, whose frames address it directly).
    [[nodiscard]] std::shared_ptr<Texture> addImage(const std::string& fileName,
                                                    Packing packing = Packing::Allowed);

    // Registers a texture made elsewhere under `name`; replaces an earlier one of that name.
    void addTexture(const std::string& name, std::shared_ptr<Texture> texture);

    // The texture cached under `name` without loading anything; nullptr if none.
    std::shared_ptr<Texture> getTextureForKey(const std::string& name) const;

    // Forgets every texture and page. Textures still shown by sprites live on through their
    // owners.
    void removeAll();

    // Where pictures go as they load; null to stop. A renderer that is gone is not used.
    void setUploadRenderer(SDL_Renderer* renderer);

    std::size_t atlasPageCount() const { return atlas_.pageCount(); }
    // The full paths of the picture files loaded since the last removeAll, in load order.
    const std::vector<std::string>& loadedFiles() const { return loadedFiles_; }

private:
    std::unordered_map<std::string, std::shared_ptr<Texture>> textures_;
    TextureAtlas atlas_;
    std::vector<std::string> loadedFiles_;
    SDL_Renderer* uploadRenderer_ = nullptr;
    std::uint64_t uploadGeneration_ = 0;
};

} // namespace eng
