/*
 * Turns sprite sheets written as XML property lists into named, shared frames. A sheet from a file
 * is located, read, parsed, checked for its format and matched with a texture before its entries
 * are read; a sheet given as text brings its texture along and joins at the parsing step. Both end
 * in addFrames, which skips damaged entries and fails only if nothing usable is left. Frames from
 * sheets and frames added by hand share one name table, so a later one replaces an earlier one of
 * the same name.
 */
#include "engine/render/SpriteFrameCache.h"

#include "util/ReadDecimal.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/PlistValue.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

#include <SDL.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

namespace eng {

namespace {

// The numbers of a brace-nested list such as "{{2,4},{80,60}}" or "{0,-1.5}", in order.
// nullopt if the braces do not balance or anything but numbers sits between them.
std::optional<std::vector<float>> numbersIn(std::string_view text) {
    std::vector<float> numbers;
    // Depth only counts braces, so nesting is flattened: "{{2,4},{80,60}}" gives 2, 4, 80, 60, and
    // a bare "2,4" passes too. How many numbers are wanted is checked by numbersOf.
    int depth = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '{') {
            ++depth;
            ++i;
        } else if (c == '}') {
            // Catches a closing brace with none open, as in "}{", which the check after the loop
            // would see as depth 0 and accept.
            if (--depth < 0) {
                return std::nullopt;
            }
            ++i;
        } else if (c == ',' || c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            // Separators are skipped without being counted, so "{1 2}" and "{1,,2}" both give two
            // numbers.
            ++i;
        } else {
            float x = 0.0f;
            const auto [end, ec] = readDecimal(text.data() + i, text.data() + text.size(), x);
            // NaN has to be refused here: the range comparisons in readFrame are all false for it
            // and would let it through.
            if (ec != std::errc() || !std::isfinite(x)) {
                return std::nullopt;
            }
            numbers.push_back(x);
            i = static_cast<std::size_t>(end - text.data());
        }
    }
    if (depth != 0) {
        return std::nullopt;
    }
    return numbers;
}

// Takes a null value so that the result of a key lookup can be passed in directly. A missing key,
// a value without text and a list of the wrong length all give nullopt.
std::optional<std::vector<float>> numbersOf(const PlistValue* value, std::size_t count) {
    if (value == nullptr) {
        return std::nullopt;
    }
    const auto text = value->asString();
    if (!text) {
        return std::nullopt;
    }
    auto numbers = numbersIn(*text);
    if (!numbers || numbers->size() != count) {
        return std::nullopt;
    }
    return numbers;
}

// One frame entry. The sheet gives the frame's size as shown; a rotated frame lies in the
// texture turned a quarter turn, so its region there has width and height swapped.
std::optional<SpriteFrame> readFrame(const PlistValue& entry,
                                     const std::shared_ptr<Texture>& texture) {
    // The region is the one part an entry must have. Rotation, offset and untrimmed size may be
    // absent, but if one is there and unreadable the whole entry is refused.
    const auto rect = numbersOf(entry.findAny({"frame", "textureRect"}), 4);
    if (!rect) {
        return std::nullopt;
    }
    SpriteFrame frame;
    frame.texture = texture;
    if (const PlistValue* rotated = entry.findAny({"rotated", "textureRotated"})) {
        const auto flag = rotated->asBoolean();
        if (!flag) {
            return std::nullopt;
        }
        frame.rotated = *flag;
    }
    const float x = (*rect)[0];
    const float y = (*rect)[1];
    const float w = (*rect)[2];
    const float h = (*rect)[3];
    // A frame shown 80 wide and 60 high at (2, 4) covers 60 by 80 texels when rotated, and so ends
    // at x 62, y 84.
    frame.rect = frame.rotated ? Rect(x, y, h, w) : Rect(x, y, w, h);
    const Rect& r = frame.rect;
    // Checked on the swapped region, as that is what is cut from the texture. Ending exactly at
    // the edge is allowed: x 2 with width 62 fits a texture 64 wide.
    if (r.size.width <= 0.0f || r.size.height <= 0.0f || r.minX() < 0.0f || r.minY() < 0.0f ||
        r.maxX() > static_cast<float>(texture->width()) ||
        r.maxY() > static_cast<float>(texture->height())) {
        return std::nullopt;
    }

    if (const PlistValue* offset = entry.findAny({"offset", "spriteOffset"})) {
        const auto xy = numbersOf(offset, 2);
        if (!xy) {
            return std::nullopt;
        }
        frame.offset = Vec2((*xy)[0], (*xy)[1]);
    }
    // Without a source size the frame counts as untrimmed and takes its size as shown, not the
    // swapped one.
    frame.originalSize = Size(w, h);
    if (const PlistValue* source = entry.findAny({"sourceSize", "spriteSourceSize"})) {
        const auto wh = numbersOf(source, 2);
        if (!wh || (*wh)[0] <= 0.0f || (*wh)[1] <= 0.0f) {
            return std::nullopt;
        }
        frame.originalSize = Size((*wh)[0], (*wh)[1]);
    }
    // The opaque flag keeps its default of false, since no texel is looked at here.
    return frame;
}

std::optional<std::string> readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    // For an empty file this sets the fail bit on `text`, not on `in`, so the result is an empty
    // string, left for the parser to judge, and not nullopt.
    text << in.rdbuf();
    if (in.bad()) {
        return std::nullopt;
    }
    return std::move(text).str();
}

// The sheet's texture: the file its metadata names, in the sheet's folder, else the sheet's
// own path with ".png" in place of its extension.
std::string texturePathFor(const PlistValue& root, const std::filesystem::path& sheetPath) {
    if (const PlistValue* metadata = root.find("metadata")) {
        if (const PlistValue* name =
                metadata->findAny({"realTextureFileName", "textureFileName"})) {
            if (const auto file = name->asString(); file && !file->empty()) {
                const std::filesystem::path candidate = sheetPath.parent_path() / *file;
                std::error_code error;
                // The error code overload reports a failed lookup as false instead of throwing,
                // which leads on to the path made from the sheet's own name.
                if (std::filesystem::is_regular_file(candidate, error)) {
                    return candidate.string();
                }
            }
        }
    }
    // Not checked for existence here; a missing file shows when the caller loads it.
    // "ui/menu.plist" gives "ui/menu.png".
    return std::filesystem::path(sheetPath).replace_extension(".png").string();
}

bool isSupportedFormat(const PlistValue& root) {
    if (root.kind() != PlistValue::Kind::Dict) {
        return false;
    }
    const PlistValue* metadata = root.find("metadata");
    const PlistValue* format = metadata != nullptr ? metadata->find("format") : nullptr;
    if (format == nullptr) {
        return true; // read as format 2
    }
    const auto number = format->asInteger();
    return number == 2 || number == 3;
}

} // namespace

// The texture cache is kept by reference, so it must outlive this object.
SpriteFrameCache::SpriteFrameCache(TextureCache& textures) : textures_(textures) {}

SpriteFrameCache& SpriteFrameCache::getInstance() {
    static SpriteFrameCache instance(TextureCache::getInstance());
    return instance;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistName) {
    const std::string fullPath = FileUtils::getInstance().fullPathForFilename(plistName);
    if (fullPath.empty()) {
        log::warning("SpriteFrameCache: no sheet '%s'", plistName.c_str());
        return false;
    }
    // Keyed by full path, so two names that resolve to the same path count as one sheet. Frames of
    // it that were replaced or removed by hand since are not restored.
    if (loadedSheets_.count(fullPath) != 0) {
        return true;
    }
    const auto text = readText(fullPath);
    if (!text) {
        log::warning("SpriteFrameCache: cannot read '%s'", fullPath.c_str());
        return false;
    }
    const auto root = PlistValue::parse(*text);
    if (!root || !isSupportedFormat(*root)) {
        log::warning("SpriteFrameCache: '%s' is not a sheet of format 2 or 3", fullPath.c_str());
        return false;
    }
    const std::string texturePath = texturePathFor(*root, fullPath);
    // A sheet is packed already, and its frames address its own pixels.
    auto texture = textures_.addImage(texturePath, TextureCache::Packing::Never);
    if (texture == nullptr) {
        log::warning("SpriteFrameCache: no texture '%s' for '%s'", texturePath.c_str(),
                     fullPath.c_str());
        return false;
    }
    if (!addFrames(*root, texture)) {
        return false;
    }
    // Noted only after its frames went in, so a sheet that failed can be tried again later.
    loadedSheets_.insert(fullPath);
    return true;
}

bool SpriteFrameCache::addSpriteFramesWithData(std::string_view plistXml,
                                               std::shared_ptr<Texture> texture) {
    if (texture == nullptr) {
        return false;
    }
    const auto root = PlistValue::parse(plistXml);
    if (!root || !isSupportedFormat(*root)) {
        log::warning("SpriteFrameCache: not a sheet of format 2 or 3");
        return false;
    }
    // Nothing is noted in loadedSheets_: the same text passed again is parsed again, and its
    // frames replace the earlier ones.
    return addFrames(*root, texture);
}

bool SpriteFrameCache::addFrames(const PlistValue& root, const std::shared_ptr<Texture>& texture) {
    const PlistValue* frames = root.find("frames");
    if (frames == nullptr || frames->kind() != PlistValue::Kind::Dict) {
        return false;
    }
    // Collected first so that a sheet that is refused adds nothing.
    std::vector<std::pair<std::string, std::shared_ptr<SpriteFrame>>> found;
    // Keys and items run in parallel: the name at index i belongs to the entry at index i.
    for (std::size_t i = 0; i < frames->keys().size(); ++i) {
        const std::string& name = frames->keys()[i];
        const PlistValue& entry = frames->items()[i];
        auto frame = readFrame(entry, texture);
        if (!frame) {
            log::warning("SpriteFrameCache: frame '%s' skipped: damaged entry", name.c_str());
            continue;
        }
        frame->name = name;
        auto shared = std::make_shared<SpriteFrame>(std::move(*frame));
        // The name and its aliases share one frame object, so a change made through one of them
        // shows under the others.
        found.emplace_back(name, shared);
        if (const PlistValue* aliases = entry.find("aliases")) {
            for (const PlistValue& alias : aliases->items()) {
                if (const auto aliasName = alias.asString(); aliasName && !aliasName->empty()) {
                    found.emplace_back(*aliasName, shared);
                }
            }
        }
    }
    if (found.empty()) {
        return false;
    }
    // The last one wins when a name occurs twice in the sheet or is already in the cache. Whoever
    // holds the replaced frame keeps it alive through its shared_ptr.
    for (auto& [name, frame] : found) {
        frames_[name] = std::move(frame);
    }
    return true;
}

std::shared_ptr<SpriteFrame> SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    const auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second;
}

void SpriteFrameCache::addSpriteFrame(const std::string& name, std::shared_ptr<SpriteFrame> frame) {
    if (frame == nullptr) {
        frames_.erase(name);
        return;
    }
    frames_[name] = std::move(frame);
}

// Both are cleared together: if the sheet paths stayed, loading a sheet again would report success
// without bringing its frames back.
void SpriteFrameCache::removeAll() {
    frames_.clear();
    loadedSheets_.clear();
}

} // namespace eng
