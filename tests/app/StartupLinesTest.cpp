#include "app/StartupLines.h"

#include "engine/platform/FileUtils.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

#include <gtest/gtest.h>

// The fixed lines of the start-up error page have their pictures, read where no font is, and
// they fit the 720-wide page at the scale it draws them.
TEST(StartupLines, TheFixedLinesOfTheErrorPageHaveTheirPictures) {
    const eng::ScopedOverride<eng::FileUtils> files{eng::FileUtils::getInstance()};
    eng::FileUtils::getInstance().setSearchPaths({BROVIK_SOURCE_DIR "/res/images"});
    for (const char* picture : {kCannotStartPicture, kReinstallPicture}) {
        SCOPED_TRACE(picture);
        const auto texture = eng::TextureCache::getInstance().addImage(picture);
        ASSERT_NE(texture, nullptr);
        EXPECT_LE(static_cast<float>(texture->width()) / kStartupPictureScale, 720.0f * 0.92f);
    }
    eng::TextureCache::getInstance().removeAll();
}
