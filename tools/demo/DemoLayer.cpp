/*
 * Builds the demo's nodes the first time the layer enters the stage, then replays a timed
 * animation on them. Each cycle resets the blocks, the piece and the ring to their starting state,
 * gives them fresh action sequences and, while cycles remain, schedules the next one. The nodes
 * are reused, so build() has to run before startCycle(), which uses the pointers and the lists it
 * fills. The sequences are timed by hand against kCycleSeconds, so a change to one means checking
 * the other.
 */
#include "DemoLayer.h"

#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/Sprite.h"

#include <cstdint>
#include <string>

namespace demo {

using namespace eng;

namespace {

// The 2 in build()'s (col - 2) and (2 - row) is the middle index of a side of 5, so another size
// needs that changed along with the pattern.
constexpr int kBoardSide = 5;
constexpr float kCellPitch = 86.0f;
// Which cells get a block, row by row from the top.
constexpr const char* kBlockPattern[kBoardSide] = {"X.X.X", ".XXX.", "XX.XX", ".XXX.", "X.X.X"};
// Four blocks of a T-shaped piece, in cells around its middle.
constexpr Vec2 kPieceCells[] = {{-1, 0}, {0, 0}, {1, 0}, {0, -1}};

// Names wrap after nine pictures: 0 gives s0.png, 8 gives s8.png and 9 gives s0.png again.
std::string blockFrame(int index) {
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "s" + to_string + ".png".
    std::string name = "s";
    name.append(std::to_string(index % 9)).append(".png");
    return name;
}

// Clamps to zero, because animateBlock() works out waits that turn negative for its later blocks.
RefPtr<ActionInterval> pause(float seconds) {
    return DelayTime::create(seconds > 0.0f ? seconds : 0.0f);
}

} // namespace

DemoLayer::DemoLayer(int cycles) : cycles_(cycles) {}

void DemoLayer::onEnter() {
    Layer::onEnter();
    // Entering the stage again must not add a second set of nodes or start a second chain of
    // cycles.
    if (!built_) {
        built_ = true;
        setKeyboardEnabled(true);
        build();
        startCycle();
    }
}

void DemoLayer::onKeyReleased(KeyCode key) {
    if (key == KeyCode::Escape) {
        Director::getInstance().end();
    }
}

void DemoLayer::build() {
    const Director& director = Director::getInstance();
    const Vec2 origin = director.getVisibleOrigin();
    const Size visible = director.getVisibleSize();
    const Vec2 centre(origin.x + visible.width / 2, origin.y + visible.height / 2);

    auto background = Sprite::create("dongri_kaisjiem.jpg");
    background->setPosition(centre);
    addChild(background, -10);

    title_ = Sprite::createWithSpriteFrameName("menu_title.png");
    title_->setPosition(centre.x, origin.y + visible.height - 190);
    // Small and invisible at first: the first cycle fades the title in and grows it to full size.
    title_->setScale(0.8f);
    title_->setOpacity(0);
    addChild(title_, 5);

    boardCentre_ = Vec2(centre.x, centre.y + 20);
    int order = 0;
    for (int row = 0; row < kBoardSide; ++row) {
        for (int col = 0; col < kBoardSide; ++col) {
            // Rows count down from the top while y grows upwards, hence (2 - row): row 0, column 0
            // lies 172 left of and 172 above the board's centre.
            const Vec2 home(boardCentre_.x + (col - 2) * kCellPitch,
                            boardCentre_.y + (2 - row) * kCellPitch);
            auto cell = Sprite::create((row + col) % 2 == 0 ? "gridbg.png" : "gridbg2.png");
            cell->setPosition(home);
            addChild(cell, 0);
            // order counts filled cells only, and blocks_ and homes_ grow together, so one index
            // finds a block and its landing place.
            if (kBlockPattern[row][col] == 'X') {
                auto block = Sprite::createWithSpriteFrameName(blockFrame(order++));
                addChild(block, 1);
                blocks_.push_back(block);
                homes_.push_back(home);
            }
        }
    }

    // The four blocks are placed relative to this parent, so moving or scaling it carries the
    // whole piece.
    piece_ = Node::create();
    for (const Vec2 cell : kPieceCells) {
        auto block = Sprite::createWithSpriteFrameName("sprite3.png");
        block->setPosition(cell.x * kCellPitch, cell.y * kCellPitch);
        piece_->addChild(block);
    }
    addChild(piece_, 2);

    ring_ = Sprite::createWithSpriteFrameName("fx_ring.png");
    ring_->setPosition(boardCentre_);
    ring_->setOpacity(0);
    addChild(ring_, 3);

    counter_ = LabelAtlas::create("0", "digits_score_40x52.png", 40, 52, '0');
    counter_->setPosition(centre.x, origin.y + 110);
    addChild(counter_, 5);
}

// Counts the cycle before anything else, so the counter starts at 1. With cycles_ = 3 it runs at
// about 0, 4 and 8 seconds, and the third run schedules nothing more.
void DemoLayer::startCycle() {
    ++cycle_;
    counter_->setString(std::to_string(cycle_));
    if (cycle_ == 1) {
        title_->runAction(Spawn::create(
            {FadeIn::create(0.8f), EaseExponentialOut::create(ScaleTo::create(0.8f, 1.0f))}));
    } else {
        title_->runAction(Sequence::create({EaseSineOut::create(ScaleTo::create(0.2f, 1.06f)),
                                            EaseSineIn::create(ScaleTo::create(0.2f, 1.0f))}));
    }
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
        animateBlock(*blocks_[i], homes_[i], static_cast<int>(i));
    }
    animatePiece();
    animateRing();
    if (cycles_ == 0 || cycle_ < cycles_) {
        scheduleOnce([this](float) { startCycle(); }, kCycleSeconds, "cycle");
    }
}

void DemoLayer::animateBlock(Sprite& block, Vec2 home, int order) {
    // Dropped in from above with a fast start and a long settle, half of them translucent.
    const float start = 0.05f * static_cast<float>(order);
    const std::uint8_t landedOpacity = order % 2 == 0 ? 255 : 150;
    // The last of the 16 blocks needs 0.75 + 0.7 + 0.5 + 1.7 + 0.5 = 4.15 seconds, longer than a
    // cycle, so its old sequence may still be running and would compete with the new one.
    block.stopAllActions();
    block.setPosition(home.x, home.y + 620.0f + 30.0f * static_cast<float>(order % 5));
    block.setScale(1.0f);
    block.setOpacity(0);
    // The third step takes the start delay back out, so blocks 0 to 12 pulse together at 1.3
    // seconds. Block 15 lands at 1.45, its wait is clamped to zero and it pulses at once.
    block.runAction(Sequence::create({
        pause(start),
        Spawn::create({EaseExponentialOut::create(MoveTo::create(0.7f, home)),
                       FadeTo::create(0.3f, landedOpacity)}),
        pause(1.3f - 0.7f - start),
        EaseSineOut::create(ScaleTo::create(0.25f, 1.18f)),
        EaseSineIn::create(ScaleTo::create(0.25f, 1.0f)),
        pause(1.1f + 0.04f * static_cast<float>(order)),
        Spawn::create({FadeOut::create(0.5f), ScaleTo::create(0.5f, 0.4f, 0.2f)}),
    }));
}

void DemoLayer::animatePiece() {
    const Vec2 left(boardCentre_.x - 160.0f, boardCentre_.y - 3.6f * kCellPitch);
    const Vec2 right(boardCentre_.x + 160.0f, left.y);
    piece_->stopAllActions();
    piece_->setPosition(left);
    piece_->setScale(0.6f);
    // Ends after 3.6 seconds at the place and scale it started from, so the reset in the next
    // cycle causes no visible jump.
    piece_->runAction(Sequence::create({
        pause(1.0f),
        Spawn::create(
            {EaseSineOut::create(MoveTo::create(1.0f, right)), ScaleTo::create(1.0f, 1.0f)}),
        pause(0.6f),
        Spawn::create(
            {EaseSineIn::create(MoveTo::create(1.0f, left)), ScaleTo::create(1.0f, 0.6f)}),
    }));
}

void DemoLayer::animateRing() {
    ring_->stopAllActions();
    ring_->setScale(0.4f);
    ring_->setOpacity(0);
    // Stays invisible for 2.9 seconds, flashes up, then grows while fading. It is over at 3.65
    // seconds, inside the cycle.
    ring_->runAction(Sequence::create({
        pause(2.9f),
        FadeTo::create(0.05f, 255),
        Spawn::create(
            {EaseExponentialOut::create(ScaleTo::create(0.7f, 3.2f)), FadeOut::create(0.7f)}),
    }));
}

} // namespace demo
