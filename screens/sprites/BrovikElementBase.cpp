/*
 * Keeps the animation flags of a board sprite and runs its small scale effects. The flags are
 * separate from the actions: starting an effect sets one, but the end of a scale action clears
 * none. Idle yields to moving and tips, so a tips flag left set holds idle back.
 */
#include "screens/sprites/BrovikElementBase.h"

#include "engine/actions/Actions.h"
#include "engine/armature/Armature.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"

const char* const BrovikElementBase::elementNormal[6] = {
    "sprite1.png", "sprite2.png", "sprite3.png", "sprite4.png", "sprite5.png", "sprite6.png",
};

namespace {
constexpr int kReportedContentWidth = 120;
}

eng::Size BrovikElementBase::lookUpElementSize() {
    auto frame = eng::SpriteFrameCache::getInstance().getSpriteFrameByName(elementNormal[0]);
    // A missing frame gives a zero size. elementSizeOf keeps its first answer, so the sprite sheet
    // must be loaded before that call.
    return frame != nullptr ? frame->originalSize : eng::Size{};
}

int BrovikElementBase::getContentWidth() {
    if (contentWidth == 0) {
        auto picture = eng::Sprite::createWithSpriteFrameName(elementNormal[0]);
        contentWidth = static_cast<int>(picture->getContentSize().width);
    }
    return kReportedContentWidth;
}

void BrovikElementBase::runIdleAnimation() {
    if (moving || idleAnimating || tipsAnimating) {
        return;
    }
    // Only marks the state; animationEvent clears it when "Idle" completes, and so does reset().
    idleAnimating = true;
}

void BrovikElementBase::runTipsAnimation() {
    // Stays set after the one-second sequence, until stopTipsAnimation() or reset().
    tipsAnimating = true;
    runAction(eng::Sequence::create(
        {eng::ScaleTo::create(0.5f, 1.3f), eng::ScaleTo::create(0.5f, 1.0f)}));
}

void BrovikElementBase::animationEvent(eng::Armature*, eng::MovementEventType type,
                                       const std::string& movementID) {
    if (type == eng::MovementEventType::Complete && movementID == "Idle") {
        idleAnimating = false;
    }
}

void BrovikElementBase::runTouchAnimation(bool touched) {
    touchAnimating = touched;
    runAction(touched ? eng::ScaleTo::create(0.08f, 1.2f) : eng::ScaleTo::create(0.06f, 1.0f));
}

void BrovikElementBase::refresh(float) {
    setScale(1.0f);
    setVisible(false);
}

void BrovikElementBase::resetState() {
    if (moving) {
        if (moveAction) {
            stopAction(moveAction.get());
        }
        moveAction.reset();
        moving = false;
    }
}

// Stops no running action: a scale effect under way goes on, and scale and visibility stay as they
// are.
void BrovikElementBase::reset() {
    isNeedRemove = false;
    isBlinking = false;
    ignoreCheck = false;
    displayMode = 0;
    moving = false;
    idleAnimating = false;
    tipsAnimating = false;
    touchAnimating = false;
    moveAction.reset();
}
