/*
 * Gives a node touch handling, an enabled and a highlighted look, and helpers for placing and
 * drawing inner parts. A touch accepted by onTouchBegan sets touchHeld_, and the later touch
 * callbacks do nothing without it. Changes of look go through setBright and setHighlighted, which
 * call onLookChanged only on a real change, and changes of size go through layoutParts.
 */
#include "engine/ui/Widget.h"

#include "engine/input/Touch.h"
#include "engine/input/TouchListener.h"

namespace eng {

RefPtr<Widget> Widget::create() {
    return makeRef<Widget>();
}

Widget::Widget() = default;

Widget::~Widget() = default;

void Widget::setTouchEnabled(bool enabled) {
    // Without this check, enabling twice would register a second listener and lose the pointer to
    // the first.
    if (enabled == isTouchEnabled()) {
        return;
    }
    if (!enabled) {
        removeEventListener(touchListener_.get());
        touchListener_.reset();
        touchHeld_ = false;
        setHighlighted(false);
        return;
    }
    // The listener belongs to this node (its list keeps it), so capturing `this` is safe: it
    // is never called once the node is gone.
    touchListener_ = TouchListener::create();
    touchListener_->setSwallowTouches(true);
    touchListener_->onTouchBegan = [this](const Touch& touch) { return onTouchBegan(touch); };
    touchListener_->onTouchMoved = [this](const Touch& touch) { onTouchMoved(touch); };
    touchListener_->onTouchEnded = [this](const Touch& touch) { onTouchEnded(touch); };
    touchListener_->onTouchCancelled = [this](const Touch&) { onTouchCancelled(); };
    addEventListener(touchListener_);
}

// enabled_ decides whether touches count and bright_ only the look, so a later setBright can
// change the look alone. A held touch stays held here, and its release is then reported as
// Canceled.
void Widget::setEnabled(bool enabled) {
    enabled_ = enabled;
    setBright(enabled);
}

void Widget::setBright(bool bright) {
    if (bright != bright_) {
        bright_ = bright;
        onLookChanged();
    }
}

void Widget::addTouchEventListener(TouchCallback callback) {
    callback_ = std::move(callback);
}

void Widget::setSizeFollowsContent(bool follows) {
    sizeFollowsContent_ = follows;
    layoutParts();
}

// A widget without area is never hit, whatever Node's test would say.
bool Widget::hitTest(Vec2 worldPoint) const {
    const Size size = getContentSize();
    return size.width > 0.0f && size.height > 0.0f && Node::hitTest(worldPoint);
}

// layoutParts runs after the size is stored because overrides read it. An override that sets the
// size itself must call Node's version.
void Widget::setContentSize(Size size) {
    Node::setContentSize(size);
    layoutParts();
}

void Widget::onExit() {
    // Off the stage the dispatcher sends nothing more for a held touch.
    touchHeld_ = false;
    setHighlighted(false);
    Node::onExit();
}

// Centres the part, and with `stretch` scales it to fill the widget: a 50 × 50 part in a 200 × 100
// widget goes to (100, 50) with scale (4, 2). A part without area keeps scale 1, which avoids a
// division by zero.
void Widget::placePart(Node& part, bool stretch) const {
    const Size size = getContentSize();
    part.setAnchorPoint({0.5f, 0.5f});
    part.setPosition(size.width * 0.5f, size.height * 0.5f);
    const Size partSize = part.getContentSize();
    if (stretch && partSize.width > 0.0f && partSize.height > 0.0f) {
        part.setScale(size.width / partSize.width, size.height / partSize.height);
    } else {
        part.setScale(1.0f);
    }
}

void Widget::drawPart(Node& part, DrawSink& sink, const AffineTransform& nodeToWorld,
                      std::uint8_t displayedOpacity) {
    part.visit(sink, nodeToWorld, displayedOpacity);
}

// One hidden ancestor is enough to hide the widget, so the whole parent chain is checked.
bool Widget::isShown() const {
    for (const Node* n = this; n != nullptr; n = n->getParent()) {
        if (!n->isVisible()) {
            return false;
        }
    }
    return isRunning();
}

bool Widget::onTouchBegan(const Touch& touch) {
    if (!enabled_ || !isShown() || !hitTest(touch.getLocation())) {
        return false;
    }
    touchHeld_ = true;
    setHighlighted(true);
    // State is updated before the handler runs, and no member is used afterwards, because the
    // handler may have removed the widget. The other touch functions keep this order too.
    notify(TouchEventType::Began);
    return true;
}

void Widget::onTouchMoved(const Touch& touch) {
    if (!touchHeld_) {
        return;
    }
    // The highlight goes off when the finger slides away and returns with it, while Moved is sent
    // in both cases.
    setHighlighted(enabled_ && hitTest(touch.getLocation()));
    notify(TouchEventType::Moved);
}

void Widget::onTouchEnded(const Touch& touch) {
    if (!touchHeld_) {
        return;
    }
    touchHeld_ = false;
    setHighlighted(false);
    // Tested again at release, since the widget may have been disabled, hidden or moved since the
    // touch began.
    const bool onWidget = enabled_ && isShown() && hitTest(touch.getLocation());
    notify(onWidget ? TouchEventType::Ended : TouchEventType::Canceled);
}

void Widget::onTouchCancelled() {
    if (!touchHeld_) {
        return;
    }
    touchHeld_ = false;
    setHighlighted(false);
    notify(TouchEventType::Canceled);
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted != highlighted_) {
        highlighted_ = highlighted;
        onLookChanged();
    }
}

void Widget::notify(TouchEventType type) {
    if (!callback_) {
        return;
    }
    // A copy, so that a handler replacing itself does not destroy the function it runs in, and
    // a reference, so that a handler removing the widget does not destroy it under us.
    const RefPtr<Widget> keepAlive(this);
    const TouchCallback callback = callback_;
    callback(this, type);
}

} // namespace eng
