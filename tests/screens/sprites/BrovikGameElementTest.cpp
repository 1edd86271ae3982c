/*
 * Checks a board cell through its public state and its scene children: tile picture, block colour,
 * bomb, animations and size. Each test gets cells from `cell()`, which hangs them under one shared
 * parent node, then changes them and reads back fields, child counts and z-orders. Blocks, bombs
 * and count labels are children of the cell, so a child count of 0 is the proof that emptying left
 * nothing behind. Animations advance with `seconds()`, so steps that look at scale depend on the
 * time already spent in that test.
 */
#include "screens/sprites/BrovikGameElement.h"

#include "screens/ScreenFixture.h"

#include "engine/armature/Armature.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"
#include "engine/scene/LabelAtlas.h"

class GameElement : public ScreenFixture {
protected:
    // The raw pointer is taken before the move, which leaves `made` empty. The parent node holds
    // the cell afterwards, at z-order 1, so callers must not delete it.
    BrovikGameElement* cell(int row, int col) {
        auto made = BrovikGameElement::create(row, col);
        BrovikGameElement* raw = made.get();
        holder_->addChild(std::move(made), 1);
        return raw;
    }

    void SetUp() override {
        ScreenFixture::SetUp();
        holder_ = show(eng::Node::create());
    }

    // Set anew for each test in `SetUp`; a plain pointer that keeps nothing alive.
    eng::Node* holder_ = nullptr;
};

TEST_F(GameElement, TilesFormACheckerboard) {
    // The tile follows the parity of row + column: sums 0 and 2 here, 1 and 1 below.
    const std::pair<int, int> even[] = {{0, 0}, {1, 1}};
    const std::pair<int, int> odd[] = {{0, 1}, {1, 0}};
    for (auto [r, c] : even) {
        EXPECT_EQ(cell(r, c)->getSpriteFrame()->name.find("gridbg2"), std::string::npos);
    }
    for (auto [r, c] : odd) {
        EXPECT_NE(cell(r, c)->getSpriteFrame()->name.find("gridbg2"), std::string::npos);
    }
    BrovikGameElement* fresh = cell(3, 4);
    EXPECT_EQ(fresh->myColor, -1);
    EXPECT_FALSE(fresh->isFilled || fresh->isTips || fresh->isBomb);
    EXPECT_EQ(fresh->getChildrenCount(), 0u);
}

TEST_F(GameElement, ColoursMapToPicturesAndStackUntilEmptied) {
    BrovikGameElement* c = cell(0, 0);
    // The stored colour is not the argument: 9 is kept as 6 and shows s6.png, and further down 11
    // is kept as 8.
    c->setMyColor(9);
    EXPECT_EQ(c->myColor, 6);
    ASSERT_NE(c->colorImage, nullptr);
    EXPECT_EQ(c->colorImage->getSpriteFrame(),
              eng::SpriteFrameCache::getInstance().getSpriteFrameByName("s6.png"));
    EXPECT_EQ(c->colorImage->getLocalZOrder(), 100);
    EXPECT_EQ(c->colorImage->getAnchorPoint(), eng::Vec2(0.0f, 0.0f));

    // A preview, then the drop: the preview picture stays under the new one.
    c->setChildOpacity(160.9f);
    // The fraction is cut off, not rounded: 160.9 gives 160. This pointer stays usable while the
    // cell keeps the old picture as a child, so not after `setMyColor(-1)`.
    eng::Sprite* preview = c->colorImage;
    EXPECT_EQ(preview->getOpacity(), 160);
    c->setMyColor(11);
    EXPECT_EQ(c->myColor, 8);
    EXPECT_EQ(c->getChildrenCount(), 2u);
    EXPECT_EQ(c->colorImage->getOpacity(), 255);
    EXPECT_EQ(preview->getOpacity(), 160);

    c->setMyColor(-1);
    EXPECT_EQ(c->getChildrenCount(), 0u);
    EXPECT_EQ(c->colorImage, nullptr);
}

TEST_F(GameElement, BombCountsDownWarnsAtThreeAndExplodesAtZero) {
    BrovikGameElement* c = cell(2, 2);
    c->setMyColor(4);
    c->isFilled = true;
    c->changeToBomb();
    EXPECT_TRUE(c->isBomb);
    EXPECT_EQ(c->bombCount, 9);
    EXPECT_EQ(c->getLocalZOrder(), 10);
    ASSERT_NE(c->bombAnim, nullptr);
    ASSERT_NE(c->countLabel, nullptr);
    EXPECT_EQ(c->colorImage, nullptr) << "the block picture gives way to the bomb";
    EXPECT_EQ(c->bombAnim->getAnimation()->getCurrentMovementID(), "Animation1");
    EXPECT_EQ(c->countLabel->getString(), "9");

    for (int expected = 8; expected >= 4; --expected) {
        c->subBombCount();
        EXPECT_EQ(c->countLabel->getString(), std::to_string(expected));
        EXPECT_EQ(c->bombAnim->getAnimation()->getCurrentMovementID(), "Animation1");
    }
    // Five calls took the count from 9 to 4; this sixth one reaches 3, where the warning movement
    // starts.
    c->subBombCount();
    EXPECT_EQ(c->bombAnim->getAnimation()->getCurrentMovementID(), "Animation2");
    // Forgets earlier sounds, so the list compared below holds just what the explosion plays.
    audio().clearCalls();
    // A count below zero explodes as well, and the label is hidden rather than showing "-2".
    c->setBombCount(-2);
    EXPECT_EQ(c->bombAnim->getAnimation()->getCurrentMovementID(), "Animation3");
    EXPECT_FALSE(c->countLabel->isVisible());
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"bomb.mp3"});
    EXPECT_TRUE(c->isFilled) << "a bomb keeps its cell filled";
}

TEST_F(GameElement, ArmingAgainRestartsAtNineAndEmptyingRemovesTheBomb) {
    BrovikGameElement* c = cell(5, 5);
    c->changeToBomb();
    c->setBombCount(2);
    eng::Armature* first = c->bombAnim;
    // Holds the first armature past its removal, so its parent can still be asked for and its
    // address cannot be reused by the second one.
    const eng::RefPtr<eng::Node> keep(first);
    c->changeToBomb();
    EXPECT_NE(c->bombAnim, first);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(c->bombCount, 9);
    EXPECT_EQ(c->countLabel->getString(), "9");
    // One animation and one label: the first pair was not left underneath.
    EXPECT_EQ(c->getChildrenCount(), 2u);

    c->setMyColor(-1);
    EXPECT_FALSE(c->isBomb);
    EXPECT_EQ(c->getChildrenCount(), 0u);
    EXPECT_EQ(c->bombAnim, nullptr);
    EXPECT_EQ(c->countLabel, nullptr);
    // Back from the bomb's 10 to the order `cell()` added it with.
    EXPECT_EQ(c->getLocalZOrder(), 1);
}

TEST_F(GameElement, TheUnusedOperationsBehaveAsDocumented) {
    BrovikGameElement* c = cell(1, 2);
    EXPECT_EQ(c->getContentWidth(), 120);
    EXPECT_EQ(BrovikGameElement::getElementSize(), eng::Size(82.0f, 82.0f));
    c->runTipsAnimation();
    EXPECT_TRUE(c->isTipsAnimating());
    // Half a second up to 1.3, then half a second back to 1.0.
    seconds(0.5);
    EXPECT_NEAR(c->getScale(), 1.3f, 1e-4f);
    seconds(0.5);
    EXPECT_NEAR(c->getScale(), 1.0f, 1e-4f);
    c->runIdleAnimation();
    EXPECT_FALSE(c->isIdle()) << "not while the tips flag is set";
    c->stopTipsAnimation();
    c->runIdleAnimation();
    EXPECT_TRUE(c->isIdle());
    // The end of the "Idle" movement is reported by hand here, and that clears the idle state.
    c->animationEvent(nullptr, eng::MovementEventType::Complete, "Idle");
    EXPECT_FALSE(c->isIdle());
    c->refresh(0.0f);
    EXPECT_FALSE(c->isVisible());
    c->setIsBlinking(true);
    c->setImgIndex(4);
    c->reset();
    EXPECT_FALSE(c->getIsBlinking());
    EXPECT_EQ(c->getImgIndex(), 4) << "reset keeps the picture index";
    EXPECT_EQ(c->getRow(), 0);
}

// A tile picture that cannot be read (cut short on disk) leaves the cell one cell large, so
// the block drawn on it and every cell placed by its size stay where they belong.
TEST_F(GameElement, AnUnreadableTilePictureKeepsTheCellsSizeAndItsBlockInPlace) {
    // Made while the real pictures are still found, as the measure for the damaged cells.
    BrovikGameElement* intact = cell(0, 0);
    intact->setMyColor(2);
    const eng::Size size = intact->getContentSize();
    // A fresh cell has no children, so the first one is the block.
    const eng::Vec2 block = intact->getChildren().front()->convertToWorldSpace({0.0f, 0.0f});
    const eng::Vec2 corner = intact->convertToWorldSpace({0.0f, 0.0f});

    const TempDir folder;
    const std::filesystem::path broken = folder.path() / "broken";
    std::filesystem::create_directories(broken);
    for (const char* name : {"gridbg.png", "gridbg2.png"}) {
        const std::filesystem::path file = broken / name;
        std::filesystem::copy_file(std::string(BROVIK_SOURCE_DIR) + "/res/images/" + name, file);
        std::filesystem::resize_file(file, 60); // the header only
    }
    // The broken folder is searched first; names it lacks, such as the block pictures, are still
    // found in res/images.
    eng::FileUtils::getInstance().setSearchPaths({broken.string() + "/", "res/images"});
    // (the intact cell above has put gridbg.png in the texture cache; gridbg2.png is new)
    for (const auto& [row, col] : {std::pair{0, 1}, std::pair{1, 2}}) {
        // Row + column is 1 and then 3, so both cells ask for gridbg2.png, the tile not cached
        // yet.
        BrovikGameElement* damaged = cell(row, col);
        EXPECT_EQ(damaged->getSpriteFrame(), nullptr) << "no picture could be read";
        EXPECT_EQ(damaged->getContentSize(), size);
        damaged->setMyColor(2);
        // Measured from the cell's own corner, so cells at different places on the board can be
        // compared.
        const eng::Vec2 offset = damaged->getChildren().front()->convertToWorldSpace({0.0f, 0.0f}) -
                                 damaged->convertToWorldSpace({0.0f, 0.0f});
        EXPECT_EQ(offset, block - corner);
    }
}
