/*
 * Builds armatures from parsed skeleton data and checks the node tree, the poses and the draws
 * that result. The inherited fixture registers the pictures and parses the bomb skeleton. A test
 * then adds a bomb to the scene, may play a movement, and steps the manual clock before reading
 * bone nodes back by name. Draw order is checked by visiting the tree with a recording sink. The
 * remaining tests create armatures from an unknown name, null data, an image on disk and the
 * shared data manager, which has to be filled before a create by name can find anything.
 */
#include "engine/armature/Armature.h"

#include "engine/armature/ArmatureDataManager.h"
#include "engine/armature/ArmatureSceneTest.h"
#include "engine/platform/TestSupport.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

#include <string>

namespace eng {
namespace {

using test::expectNear;

class ArmatureTest : public test::ArmatureSceneTest {};

// Tells bones with a picture from bones without one, since the cast gives null for a plain node.
Sprite* spriteOf(Node* node) {
    return dynamic_cast<Sprite*>(node);
}

TEST_F(ArmatureTest, BonesAreATreeOfSpritesAndPlainNodes) {
    const auto bomb = addBomb();
    Node* body = bomb->getBone("body");
    Node* fuse = bomb->getBone("fuse");
    Node* spark = bomb->getBone("spark");
    Node* ring = bomb->getBone("ring");
    ASSERT_TRUE(body && fuse && spark && ring);
    EXPECT_EQ(bomb->getBone("nobody"), nullptr);

    EXPECT_EQ(body->getParent(), bomb.get());
    EXPECT_EQ(fuse->getParent(), body);
    EXPECT_EQ(spark->getParent(), fuse);
    EXPECT_EQ(ring->getParent(), bomb.get());
    // Only body and ring are direct children. The fuse and the spark hang further down, yet
    // getBone finds them from the armature at any depth.
    EXPECT_EQ(bomb->getChildrenCount(), 2u);
    EXPECT_EQ(bomb->getChildByName("body"), body);
    EXPECT_EQ(spark->getLocalZOrder(), -1);
    EXPECT_EQ(fuse->getLocalZOrder(), 2);

    ASSERT_NE(spriteOf(body), nullptr);
    ASSERT_NE(spriteOf(fuse), nullptr);
    EXPECT_EQ(spriteOf(spark), nullptr);
    EXPECT_EQ(spriteOf(ring), nullptr);
    EXPECT_EQ(spriteOf(body)->getSpriteFrame(),
              SpriteFrameCache::getInstance().getSpriteFrameByName("body.png"));
    EXPECT_EQ(body->getContentSize(), Size(40.0f, 40.0f));
    EXPECT_EQ(fuse->getAnchorPoint(), Vec2(0.5f, 0.0f));
    EXPECT_EQ(bomb->getContentSize(), Size());
}

TEST_F(ArmatureTest, RestPoseIsShownBeforeAnyMovement) {
    const auto bomb = addBomb();
    Node* fuse = bomb->getBone("fuse");
    Node* spark = bomb->getBone("spark");
    Node* ring = bomb->getBone("ring");
    EXPECT_EQ(bomb->getBone("body")->getPosition(), Vec2());
    // A child bone is placed from its parent's pivot: the body's centre, the fuse's foot.
    EXPECT_EQ(fuse->getPosition(), Vec2(20.0f, 40.0f));
    // The spark's parent is the fuse, 10 x 30 with anchor (0.5, 0), so its pivot is at (5, 0).
    // Adding the spark's own offset (0, 10) gives (5, 10).
    EXPECT_EQ(spark->getPosition(), Vec2(5.0f, 10.0f));
    // In the world the offsets simply add up from the bomb at (100, 200): 20 up to the fuse's
    // foot, then 10 more to the spark.
    expectNear(fuse->convertToWorldSpaceAR({}), {100.0f, 220.0f});
    expectNear(spark->convertToWorldSpaceAR({}), {100.0f, 230.0f});
    EXPECT_EQ(spark->getOpacity(), 0);
    // A root bone keeps the offset from its data, because the armature has an empty content size
    // and so its pivot is its origin.
    EXPECT_EQ(ring->getPosition(), Vec2(5.0f, 6.0f));
    EXPECT_EQ(ring->getRotation(), 30.0f);
    EXPECT_EQ(ring->getScaleX(), 0.5f);
    EXPECT_EQ(ring->getScaleY(), 0.5f);
}

TEST_F(ArmatureTest, BoneNodesTakeTheMovementsPoseFrameByFrame) {
    const auto bomb = addBomb();
    // The fixture lists the body's keys as 30, 0, 10, so the poses below also rely on the keys
    // being in frame order when they are sampled.
    bomb->getAnimation()->play("blast");
    Node* body = bomb->getBone("body");
    Node* fuse = bomb->getBone("fuse");
    struct Expected {
        int frame;
        Vec2 position;
        float scaleX, scaleY, rotation;
        std::uint8_t opacity;
        Vec2 fuseWorld;
    };
    int shown = 0;
    // At frame 10 the body's pivot is at (100 + 40, 200 - 20) = (140, 180), so a foot 20 to its
    // left is at (120, 180). At frame 20 the eased share is 0.25, which gives scaleX 1 + 0.25 * 1
    // = 1.25 and opacity 55 * 0.75 = 41.25.
    for (const Expected& e : {
             // Linear from key 0 to key 10.
             Expected{5, {20.0f, -10.0f}, 1.0f, 1.0f, 45.0f, 155, {}},
             // The body turned a quarter: the fuse's foot, 20 up on the body, points left.
             Expected{10, {40.0f, -20.0f}, 1.0f, 1.0f, 90.0f, 55, {120.0f, 180.0f}},
             // Eased in: half the time covers a quarter of the way (opacity 41.25 rounds).
             Expected{20, {40.0f, -20.0f}, 1.25f, 0.875f, 90.0f, 41, {}},
             // Squashed to half height, so the foot is 10 to the left of the pivot.
             Expected{30, {40.0f, -20.0f}, 2.0f, 0.5f, 90.0f, 0, {130.0f, 180.0f}},
         }) {
        SCOPED_TRACE(e.frame);
        // The clock keeps running from case to case, so only the difference is advanced: 5, 5, 10
        // and 10 frames. The cases must therefore stay in rising frame order.
        advanceFrames(e.frame - shown);
        shown = e.frame;
        expectNear(body->getPosition(), e.position);
        EXPECT_FLOAT_EQ(body->getScaleX(), e.scaleX);
        EXPECT_FLOAT_EQ(body->getScaleY(), e.scaleY);
        EXPECT_FLOAT_EQ(body->getRotation(), e.rotation);
        EXPECT_EQ(body->getOpacity(), e.opacity);
        // A default fuseWorld marks a case that leaves the fuse unchecked, so a real expectation
        // of (0, 0) can't be written in this table.
        if (e.fuseWorld != Vec2()) {
            expectNear(fuse->convertToWorldSpaceAR({}), e.fuseWorld);
        }
    }
    // Frame 30 shows the burst picture; the fuse moved with the bigger pivot.
    EXPECT_EQ(spriteOf(body)->getSpriteFrame(),
              SpriteFrameCache::getInstance().getSpriteFrameByName("burst.png"));
    EXPECT_EQ(body->getContentSize(), Size(60.0f, 60.0f));
    // The 60 x 60 picture puts the pivot at (30, 30), and the fuse's offset of 20 up gives (30,
    // 50). With the 40 x 40 picture it was (20, 40), so a change of picture has to place the child
    // bones again.
    EXPECT_EQ(fuse->getPosition(), Vec2(30.0f, 50.0f));
}

TEST_F(ArmatureTest, BonesDrawInTheirOrderWithTheirPictures) {
    const auto bomb = addBomb();
    test::RecordingSink sink;
    scene->visit(sink, AffineTransform::identity(), 255);
    // Four bones give two draws, because spark and ring have no picture. The body comes first, as
    // a child with a positive z order is drawn after its parent.
    ASSERT_EQ(sink.draws.size(), 2u);
    EXPECT_EQ(sink.draws[0].texture, spriteOf(bomb->getBone("body"))->getTexture());
    EXPECT_EQ(sink.draws[1].texture, spriteOf(bomb->getBone("fuse"))->getTexture());
}

TEST_F(ArmatureTest, AnUnknownArmatureIsAnEmptyNodeThatIgnoresEverything) {
    const auto missing = Armature::create("no such armature");
    ASSERT_TRUE(missing);
    scene->addChild(missing);
    EXPECT_EQ(missing->getArmatureData(), nullptr);
    EXPECT_EQ(missing->getChildrenCount(), 0u);
    EXPECT_EQ(missing->getBone("body"), nullptr);
    ASSERT_NE(missing->getAnimation(), nullptr);
    int events = 0;
    missing->getAnimation()->setMovementEventCallFunc(
        [&](Armature*, MovementEventType, const std::string&) { ++events; });
    missing->getAnimation()->play("Animation1");
    advanceFrames(60);
    EXPECT_FALSE(missing->getAnimation()->isPlaying());
    EXPECT_EQ(missing->getAnimation()->getCurrentMovementID(), "");
    EXPECT_EQ(events, 0);

    test::RecordingSink sink;
    scene->visit(sink, AffineTransform::identity(), 255);
    EXPECT_TRUE(sink.draws.empty());
    // Null data gives the same empty node as an unknown name, not a null pointer.
    EXPECT_TRUE(Armature::create(std::shared_ptr<const ArmatureData>())->getChildren().empty());
}

TEST_F(ArmatureTest, PicturesComeFromSheetsOrFilesAndAMissingOneLeavesTheBoneEmpty) {
    test::TempDir dir;
    const std::string file = (dir.path() / "star.png").string();
    ASSERT_TRUE(Image::filled(12, 8, {255, 255, 0, 255}).savePng(file));
    // The image's full path is spliced into the JSON as the display name. No sprite frame is
    // registered under it, so the picture has to come from the file, as the 12 x 8 size confirms.
    const auto data = test::parseFirstArmature(R"({"armatures": [{"name": "a", "bones": [
        {"name": "sheet", "display": "fuse.png"},
        {"name": "file", "display": ")" + file +
                                               R"("},
        {"name": "lost", "display": "lost.png"}]}]})");
    ASSERT_TRUE(data);
    const auto armature = Armature::create(data);
    EXPECT_EQ(armature->getBone("sheet")->getContentSize(), Size(10.0f, 30.0f));
    EXPECT_EQ(armature->getBone("file")->getContentSize(), Size(12.0f, 8.0f));
    // A bone that names a picture is a sprite even when the picture can't be found. It just has no
    // frame and adds no draw, which leaves two draws for three bones.
    Sprite* lost = spriteOf(armature->getBone("lost"));
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(lost->getSpriteFrame(), nullptr);

    test::RecordingSink sink;
    armature->visit(sink, AffineTransform::identity(), 255);
    EXPECT_EQ(sink.draws.size(), 2u);
}

TEST_F(ArmatureTest, CreateByNameUsesTheRegisteredFiles) {
    test::TempDir dir;
    const std::string file = dir.write("bomb.ExportJson", test::kBombFixture);
    auto& manager = ArmatureDataManager::getInstance();
    ASSERT_TRUE(manager.addArmatureFileInfo(file));
    const auto bomb = Armature::create("bomb");
    // Emptying the manager before the checks shows that a living armature keeps its data and bones
    // without the registry.
    manager.removeAll();
    ASSERT_NE(bomb->getArmatureData(), nullptr);
    EXPECT_EQ(bomb->getArmatureData()->name, "bomb");
    EXPECT_NE(bomb->getBone("spark"), nullptr);
    // Made after the registry was emptied: empty.
    EXPECT_EQ(Armature::create("bomb")->getChildrenCount(), 0u);
}

} // namespace
} // namespace eng
