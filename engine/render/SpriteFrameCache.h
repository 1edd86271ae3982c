#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

namespace eng {

class PlistValue;
class Texture;
class TextureCache;
struct SpriteFrame;

// Named frames of sprite sheets (XML property lists as sprite packers export them, format 2
// or 3; the subset read is described in res/README.md) and frames added by hand.
class SpriteFrameCache {
public:
    // Sheet textures are loaded through `textures`.
    explicit SpriteFrameCache(TextureCache& textures);
    SpriteFrameCache(const SpriteFrameCache&) = delete;
    SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

    // The process-wide cache, over TextureCache::getInstance().
    static SpriteFrameCache& getInstance();

    // Loads every frame of a sheet found along the resource search paths. The texture is the
    // sheet's own texture file next to the sheet, else the sheet's name with ".png".
    // False, with nothing added, if the sheet or its texture is missing or malformed or no
    // frame in it is usable. A sheet already loaded is not read again.
    [[nodiscard]] bool addSpriteFramesWithFile(const std::string& plistName);

    // Adds the frames of a sheet given as text, cut from `texture`. False, with nothing added,
    // if the text is not a sheet or no frame in it is usable.
    [[nodiscard]] bool addSpriteFramesWithData(std::string_view plistXml,
                                               std::shared_ptr<Texture> texture);

    // nullptr if there is no frame of that name.
    std::shared_ptr<SpriteFrame> getSpriteFrameByName(const std::string& name) const;

    // Adds or replaces a frame; a null frame removes the name.
    void addSpriteFrame(const std::string& name, std::shared_ptr<SpriteFrame> frame);

    void removeAll();

private:
    bool addFrames(const PlistValue& root, const std::shared_ptr<Texture>& texture);

    TextureCache& textures_;
    std::unordered_map<std::string, std::shared_ptr<SpriteFrame>> frames_;
    std::set<std::string> loadedSheets_;
};

} // namespace eng
