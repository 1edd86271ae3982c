#pragma once

#include "screens/common/DesignResolution.h"

#include "engine/armature/ArmatureDataManager.h"
#include "engine/director/Director.h"
#include "engine/director/EngineReset.h"
#include "engine/director/View.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace assets_test {

// The committed game assets, found as the game finds them: along the search paths
// res/images and res/sound, with fresh caches and director.
class AssetFixture : public ::testing::Test {
protected:
    void SetUp() override {
        savedSearchPaths_ = files().getSearchPaths();
        files().setSearchPaths({BROVIK_SOURCE_DIR "/res/images", BROVIK_SOURCE_DIR "/res/sound"});
        forgetEverything();
    }

    void TearDown() override {
        forgetEverything();
        files().setSearchPaths(savedSearchPaths_);
    }

    static eng::FileUtils& files() { return eng::FileUtils::getInstance(); }
    static eng::Director& director() { return eng::Director::getInstance(); }

    // What the game loads at launch.
    static void loadSheet() {
        ASSERT_TRUE(eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile("elements.plist"));
    }
    static void loadAnimations() {
        auto& animations = eng::ArmatureDataManager::getInstance();
        ASSERT_TRUE(animations.addArmatureFileInfo("brovikxiaochu.ExportJson"));
        ASSERT_TRUE(animations.addArmatureFileInfo("bombtexiao.ExportJson"));
    }

    // A screen of `frameWidth` x `frameHeight` pixels with the game's design resolution.
    static void useFrame(float frameWidth, float frameHeight) {
        director().setView(std::make_unique<eng::View>(eng::Size(frameWidth, frameHeight)));
        applyDesignResolution();
    }

private:
    static void forgetEverything() { eng::resetEngine(); }

    std::vector<std::string> savedSearchPaths_;
};

} // namespace assets_test
