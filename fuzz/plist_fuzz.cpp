// Sprite-sheet property lists: whatever the text, every frame the cache accepts lies inside
// its texture and has a usable size.
#include "engine/render/Image.h"
#include "engine/render/PlistValue.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built on the first input and reused by later ones; its 64 by 48 size is the bound the
    // rectangle check uses.
    static auto texture =
        eng::Texture::fromImage(eng::Image::filled(64, 48, {1, 2, 3, 255}), "fuzz.png");
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // A new cache for each input, so frames of an earlier input cannot answer the lookups below.
    eng::SpriteFrameCache cache(eng::TextureCache::getInstance());
    if (!cache.addSpriteFramesWithData(text, texture)) {
        return 0;
    }
    // Parsed again here because the check needs the frame names to ask the cache for.
    const auto root = eng::PlistValue::parse(text);
    const eng::PlistValue* frames = root ? root->find("frames") : nullptr;
    if (frames == nullptr) {
        std::abort(); // accepted without frames
    }
    for (const std::string& name : frames->keys()) {
        const auto frame = cache.getSpriteFrameByName(name);
        // An accepted sheet may still hold entries the cache did not keep; those are skipped.
        if (frame == nullptr) {
            continue;
        }
        const eng::Rect& r = frame->rect;
        // A frame at x 60 with width 5 ends at 65 and fails. A NaN edge fails too, since
        // comparisons with NaN are false.
        const bool inside = r.minX() >= 0.0f && r.minY() >= 0.0f && r.size.width > 0.0f &&
                            r.size.height > 0.0f && r.maxX() <= 64.0f && r.maxY() <= 48.0f;
        const bool sized = std::isfinite(frame->originalSize.width) &&
                           std::isfinite(frame->originalSize.height) &&
                           frame->originalSize.width > 0.0f && frame->originalSize.height > 0.0f;
        // The offset only has to be finite; a negative one passes.
        if (!inside || !sized || !std::isfinite(frame->offset.x) ||
            !std::isfinite(frame->offset.y)) {
            std::abort();
        }
    }
    return 0;
}
