/*
 * Removes the director first, so that scenes run their onExit while the caches are still filled.
 */
#include "engine/director/EngineReset.h"

#include "engine/armature/ArmatureDataManager.h"
#include "engine/director/Director.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextTexture.h"
#include "engine/render/TextureCache.h"

namespace eng {

void resetEngine() {
    Director::resetInstance();
    TextureCache& textures = TextureCache::getInstance();
    // The cache may still point to the renderer that went with the director.
    textures.setUploadRenderer(nullptr);
    textures.removeAll();
    SpriteFrameCache::getInstance().removeAll();
    ArmatureDataManager::getInstance().removeAll();
    closeTextFonts();
}

} // namespace eng
