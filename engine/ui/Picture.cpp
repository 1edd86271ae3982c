/*
 * Turns a picture name into a sprite frame, taken from the frame cache or made to cover a whole
 * texture, and asks neither cache when the name is empty.
 */
#include "engine/ui/Picture.h"

#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace eng {

std::shared_ptr<SpriteFrame> findPicture(const std::string& name, TextureKind kind) {
    if (name.empty()) {
        return nullptr;
    }
    if (kind == TextureKind::Frame) {
        return SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    }
    return SpriteFrame::wholeTexture(TextureCache::getInstance().addImage(name));
}

} // namespace eng
