/*
 * Keeps what a board cell shows in step with its rule state. Each override changes the rule state
 * through the base class first and then redraws from the result. The pictures are children of the
 * cell, which owns them, while colorImage, bombAnim and countLabel are plain pointers to them.
 * Whenever the children are removed, those pointers must therefore be cleared or replaced at once.
 */
#include "screens/sprites/BrovikGameElement.h"

#include "rules/BoardGeometry.h"
#include "rules/game/GameTiming.h"
#include "screens/sprites/BlockPictures.h"
#include "services/manager/BrovikGameManage.h"
#include "util/BrovikStringConverter.h"

#include "engine/actions/Actions.h"
#include "engine/armature/Armature.h"
#include "engine/scene/LabelAtlas.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kColorZOrder = 100;
constexpr int kBombZOrder = 200;
constexpr int kCountZOrder = 300;
constexpr float kBombScale = 1.24f;
// The middle of the cell's picture, one pitch square.
constexpr float kHalfPitch = static_cast<float>(rules::kCellPitch) * 0.5f;
const eng::Vec2 kCellCentre{kHalfPitch, kHalfPitch};

} // namespace

eng::RefPtr<BrovikGameElement> BrovikGameElement::create(int cellRow, int cellCol) {
    auto cell = eng::makeRef<BrovikGameElement>();
    (void)showTilePicture(*cell, cellRow, cellCol);
    cell->myColor = kEmptyColor;
    cell->isBomb = false;
    cell->myColor = kEmptyColor;
    // The constructor starts the cell at (0, 0); its real place is set only here.
    cell->row = cellRow;
    cell->col = cellCol;
    return cell;
}

BrovikGameElement::BrovikGameElement() : rules::BoardCell(0, 0) {}

bool BrovikGameElement::initWithFile(const std::string& fileName) {
    const bool loaded = eng::Sprite::initWithFile(fileName);
    myColor = kEmptyColor;
    isBomb = false;
    return loaded;
}

void BrovikGameElement::setMyColor(int color) {
    // Undoes the raised order a bomb has, so a cell that is emptied or recoloured no longer draws
    // over its neighbours.
    setLocalZOrder(kCellZOrder);
    rules::BoardCell::setMyColor(color);
    if (color == kEmptyColor) {
        removeAllChildren();
        colorImage = nullptr;
        bombAnim = nullptr;
        countLabel = nullptr;
        return;
    }
    // Nothing is removed here: setting a colour on a cell that has one lays the new picture over
    // the old, and colorImage follows the newest. A myColor of 3 shows "s3.png".
    auto picture = eng::Sprite::createWithSpriteFrameName(blockFrameName(myColor));
    picture->setAnchorPoint({0.0f, 0.0f});
    picture->setPosition(0.0f, 0.0f);
    colorImage = picture.get();
    addChild(std::move(picture), kColorZOrder);
}

void BrovikGameElement::setChildOpacity(float opacity) {
    if (colorImage == nullptr) {
        return;
    }
    // Drops the fraction and limits the range before the cast, since converting a float outside
    // the target's range is undefined: 127.9 gives 127, 300 gives 255 and -5 gives 0.
    const float clamped = std::clamp(std::trunc(opacity), 0.0f, 255.0f);
    colorImage->setOpacity(static_cast<std::uint8_t>(clamped));
}

void BrovikGameElement::playDropFadeIn() {
    runAction(eng::FadeIn::create(rules::timing::kDropFadeIn));
}

void BrovikGameElement::changeToBomb() {
    rules::BoardCell::changeToBomb();
    // The block picture goes, and so do any earlier bomb and count; bombAnim and countLabel get
    // their new targets below.
    removeAllChildren();
    colorImage = nullptr;

    auto anim = eng::Armature::create("bombtexiao");
    anim->setPosition(kCellCentre);
    anim->setScale(kBombScale);
    // The pointer is taken before the move, which leaves the local reference empty.
    bombAnim = anim.get();
    addChild(std::move(anim), kBombZOrder);
    setLocalZOrder(kBombCellZOrder);
    bombAnim->getAnimation()->play("Animation1");

    auto label = eng::LabelAtlas::create("3", "shuzi_28034.png", 28, 34, '0');
    // Centred on the bomb, whatever the number of digits.
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(kCellCentre);
    // Replaces the starting text with the count that the rule state holds by now.
    label->setString(
        BrovikStringConverter::toString(static_cast<std::int32_t>(bombCount), 0, ' ', 0));
    countLabel = label.get();
    addChild(std::move(label), kCountZOrder);
}

void BrovikGameElement::setBombCount(int count) {
    rules::BoardCell::setBombCount(count);
    if (countLabel != nullptr) {
        countLabel->setString(
            BrovikStringConverter::toString(static_cast<std::int32_t>(count), 0, ' ', 0));
    }
    // Equality, not a range: a count that jumps from 4 to 2 never starts the warning animation.
    if (bombCount == 3 && bombAnim != nullptr) {
        bombAnim->getAnimation()->play("Animation2");
    }
    // The sound plays even if the cell shows no bomb. The label is hidden rather than removed, so
    // countLabel stays valid until the cell is emptied.
    if (bombCount <= 0) {
        BrovikGameManage::playSoundEffect("bomb.mp3");
        if (bombAnim != nullptr) {
            bombAnim->getAnimation()->play("Animation3");
        }
        if (countLabel != nullptr) {
            countLabel->setVisible(false);
        }
    }
}

// Colour, bomb state and child pictures stay; only setMyColor(kEmptyColor) clears the pictures.
// This is not virtual, so a call through BrovikElementBase leaves row and col alone.
void BrovikGameElement::reset() {
    BrovikElementBase::reset();
    row = 0;
    col = 0;
}
