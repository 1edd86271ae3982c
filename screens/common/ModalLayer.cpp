/*
 * Builds the dimming mask, the touch barrier and the animated panel that derived layers are made
 * of. dimAndTakeTouches() stores the mask, and a later resize refits that same sprite.
 * popInPanel() only returns the panel it adds: the derived class has to store it in layout,
 * because isOutsidePanel() and getLayout() read that member.
 */
#include "screens/common/ModalLayer.h"

#include "screens/common/DesignResolution.h"

#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchListener.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Widget.h"

ModalLayer::ModalLayer() = default;

ModalLayer::~ModalLayer() = default;

bool ModalLayer::onTouchBegan(const eng::Touch&) {
    return true;
}

void ModalLayer::onTouchMoved(const eng::Touch&) {}

void ModalLayer::onTouchEnded(const eng::Touch&) {}

void ModalLayer::dimAndTakeTouches() {
    // A layer entering the stage twice must not stack a second mask and listener.
    if (mask != nullptr) {
        return;
    }
    auto dim = eng::Sprite::create("blackmask.png");
    // Taken before the move below empties dim. A non-null mask is also what makes a second call
    // return early.
    mask = dim.get();
    fitMask();
    addChild(std::move(dim), kMaskZ);

    auto listener = eng::TouchListener::create();
    listener->setSwallowTouches(true);
    // The lambdas go through the virtual handlers, so a derived layer changes its touch behaviour
    // by overriding them and needs no listener of its own.
    listener->onTouchBegan = [this](const eng::Touch& touch) { return onTouchBegan(touch); };
    listener->onTouchMoved = [this](const eng::Touch& touch) { onTouchMoved(touch); };
    listener->onTouchEnded = [this](const eng::Touch& touch) { onTouchEnded(touch); };
    addEventListener(std::move(listener));
}

void ModalLayer::fitMask() {
    if (mask == nullptr) {
        return;
    }
    // Scaled by the visible height; a window wider than high is dimmed across too.
    const eng::Rect visible = visibleArea();
    // A visible area of 720 by 1280 gives 1280 / 128 = 10 on both axes. At 1280 by 720 the height
    // gives 5.625, and the width then raises the horizontal scale alone to 10.
    mask->setScale(visible.size.height / kMaskPictureHeight);
    if (visible.size.width > visible.size.height) {
        mask->setScaleX(visible.size.width / kMaskPictureHeight);
    }
    mask->setPosition(visible.origin.x + visible.size.width * 0.5f,
                      visible.origin.y + visible.size.height * 0.5f);
}

void ModalLayer::onViewResized() {
    fitMask();
}

eng::Widget* ModalLayer::popInPanel(const std::string& file, const PopIn& popIn,
                                    float heightFraction) {
    auto panel = eng::LayoutReader::createFromFile(file);
    if (!panel) {
        return nullptr;
    }
    const eng::Size visible = layoutArea();
    // The pop-in reads its start scale when it starts, so that scale is set first.
    if (popIn.startScale) {
        panel->setScale(*popIn.startScale);
    }
    panel->runAction(eng::Sequence::create({
        eng::EaseSineOut::create(eng::ScaleTo::create(kPopInRiseTime, popIn.peakScale)),
        eng::ScaleTo::create(kPopInSettleTime, popIn.settleScale),
    }));
    panel->setPosition(visible.width * 0.5f, visible.height * heightFraction);
    eng::Widget* added = panel.get();
    addChild(std::move(panel), kPanelZ);
    return added;
}

bool ModalLayer::isOutsidePanel(const eng::Touch& touch) const {
    if (layout == nullptr) {
        return false;
    }
    // In the panel's own space its position and current scale are already accounted for, so the
    // plain content size is the right bound. A point exactly on an edge counts as inside.
    const eng::Vec2 local = layout->convertToNodeSpace(touch.getLocation());
    const eng::Size size = layout->getContentSize();
    return local.x < 0.0f || local.y < 0.0f || local.x > size.width || local.y > size.height;
}
