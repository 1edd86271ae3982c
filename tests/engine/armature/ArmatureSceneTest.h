#pragma once

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureTestSupport.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/SceneTestSupport.h"

#include <memory>

namespace eng::test {

// A running scene on the manual clock, with the pictures of kBombFixture as sprite-sheet
// frames: body.png 40 x 40, fuse.png 10 x 30, burst.png 60 x 60.
class ArmatureSceneTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto& frames = SpriteFrameCache::getInstance();
        frames.addSpriteFrame("body.png", SpriteFrame::wholeTexture(makeTexture(40, 40)));
        frames.addSpriteFrame("fuse.png", SpriteFrame::wholeTexture(makeTexture(10, 30)));
        frames.addSpriteFrame("burst.png", SpriteFrame::wholeTexture(makeTexture(60, 60)));
        bombData = parseFirstArmature(kBombFixture);
    }

    // A bomb armature at (100, 200) in the scene.
    RefPtr<Armature> addBomb() {
        auto bomb = Armature::create(bombData);
        bomb->setPosition(100.0f, 200.0f);
        scene->addChild(bomb);
        return bomb;
    }

    std::shared_ptr<const ArmatureData> bombData;
};

} // namespace eng::test
