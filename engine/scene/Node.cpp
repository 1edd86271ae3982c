/*
 * Keeps the scene graph consistent: children in draw order, the running state, and the timed work
 * and listeners each node owns. Adding a child under a running parent sends onEnter down its
 * subtree, where nodes with something to tick join the scheduler; removal runs onExit first, which
 * leaves the scheduler, and only then cuts the parent link. Geometry setters just mark the cached
 * transform dirty, and it is rebuilt when next asked for. Since hooks and actions may change the
 * lists, the enter, exit and action passes walk copies and recheck each entry.
 */
#include "engine/scene/Node.h"

#include "engine/actions/Action.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"

#include <algorithm>

namespace eng {

namespace {

// Ties in z are broken by this counter; it only grows, so a newer child sorts last.
std::uint64_t nextOrderOfArrival() {
    static std::uint64_t counter = 0;
    return ++counter;
}

} // namespace

RefPtr<Node> Node::create() {
    return makeRef<Node>();
}

Node::Node() : orderOfArrival_(nextOrderOfArrival()) {}

Node::~Node() {
    // Only a node dropped while on stage (entered by hand) gets here running; its children
    // may be held elsewhere and must not go on ticking.
    for (const auto& child : children_) {
        if (child->running_) {
            child->onExit();
        }
        // A child held elsewhere outlives this node, so its raw parent pointer must not be left
        // dangling.
        child->parent_ = nullptr;
    }
    children_.clear();
    // Actions can be held elsewhere too, so each is told its target is gone before the list lets
    // go of it.
    for (const auto& action : actions_) {
        action->detachTarget();
    }
    actions_.clear();
    for (const auto& listener : listeners_) {
        listener->registered_ = false;
        listener->node_ = nullptr;
    }
    listeners_.clear();
    // The scheduler was handed `this` when the node joined, so a node destroyed while joined has
    // to take itself out.
    leaveScheduler();
}

// Geometry -----------------------------------------------------------------------------------

void Node::setPosition(Vec2 position) {
    position_ = position;
    markTransformDirty();
}

// The position stays put and the content shifts instead: for an unscaled node 100 wide at x = 50,
// going from anchor x 0 to 0.5 moves the left edge from 50 to 0.
void Node::setAnchorPoint(Vec2 anchor) {
    anchor_ = anchor;
    markTransformDirty();
}

Vec2 Node::getAnchorPointInPoints() const {
    return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
}

void Node::setContentSize(Size size) {
    contentSize_ = size;
    // The anchor is a fraction of the size, so its offset in points, which the transform contains,
    // changes too.
    markTransformDirty();
}

void Node::setScale(float scale) {
    setScale(scale, scale);
}

void Node::setScale(float scaleX, float scaleY) {
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    markTransformDirty();
}

void Node::setScaleX(float scaleX) {
    setScale(scaleX, scaleY_);
}

void Node::setScaleY(float scaleY) {
    setScale(scaleX_, scaleY);
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    markTransformDirty();
}

// Multiplies from the node upwards, passing over ancestors that do not cascade. visit() multiplies
// from the root down, so rounding can differ slightly: opacity 1 under two cascading parents of
// 128 gives 1 here but 0 there.
std::uint8_t Node::getDisplayedOpacity() const {
    std::uint8_t opacity = opacity_;
    for (const Node* n = parent_; n != nullptr; n = n->parent_) {
        if (n->cascadeOpacity_) {
            opacity = multiplyOpacity(opacity, n->opacity_);
        }
    }
    return opacity;
}

// Identity and order -------------------------------------------------------------------------

void Node::setLocalZOrder(int z) {
    // An unchanged z keeps the node's place among its siblings.
    if (z == localZOrder_) {
        return;
    }
    if (parent_ == nullptr) {
        localZOrder_ = z;
        return;
    }
    Node* parent = parent_;
    // The parent's list may hold the last reference, and eraseChild drops it; this one carries the
    // node over to insertChild.
    const RefPtr<Node> self(this);
    // Taken out and put back without onExit or onEnter, so a running node keeps ticking. The z
    // changes while the node is out of the list, which has to stay sorted by it.
    parent->eraseChild(this);
    localZOrder_ = z;
    orderOfArrival_ = nextOrderOfArrival();
    parent->insertChild(self);
}

// Tree ---------------------------------------------------------------------------------------

void Node::insertChild(RefPtr<Node> child) {
    // The child is the newest arrival, so it goes after every sibling of the same z.
    const int z = child->localZOrder_;
    // The binary search relies on children_ being sorted by z: with siblings at -1, 0, 0, 2, a new
    // child of z 0 goes to index 3, just before the 2.
    const auto at =
        std::partition_point(children_.begin(), children_.end(),
                             [z](const RefPtr<Node>& c) { return c->localZOrder_ <= z; });
    child->parent_ = this;
    children_.insert(at, std::move(child));
}

// Drops only the list's reference and leaves parent_ and running_ to the caller. The child could
// die here, so callers that still need it hold their own RefPtr.
void Node::eraseChild(Node* child) {
    const auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) {
        children_.erase(it);
    }
}

bool Node::isAncestorOf(const Node* node) const {
    // The walk starts at the parent, so a node is not its own ancestor; null gives false.
    for (const Node* n = node != nullptr ? node->parent_ : nullptr; n != nullptr; n = n->parent_) {
        if (n == this) {
            return true;
        }
    }
    return false;
}

void Node::addChild(RefPtr<Node> child) {
    if (child) {
        // Read before the call, because the move in the argument list may empty `child` before its
        // z is evaluated.
        const int z = child->localZOrder_;
        addChild(std::move(child), z);
    }
}

void Node::addChild(RefPtr<Node> child, int localZOrder) {
    if (!child || child.get() == this || child->isAncestorOf(this)) {
        return;
    }
    // A running child goes through onExit here and onEnter below, even when it is added again to
    // the same parent, where it ends up last among its z.
    if (child->parent_ != nullptr) {
        child->removeFromParent();
    }
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = nextOrderOfArrival();
    // insertChild takes over the reference and leaves `child` empty, so the raw pointer is kept
    // for the steps after it.
    Node* added = child.get();
    insertChild(std::move(child));
    if (running_ && !added->running_) {
        // onEnter may remove the node from the tree again; this reference keeps it alive until the
        // call returns.
        const RefPtr<Node> keepAlive(added);
        added->onEnter();
    }
}

void Node::addChild(RefPtr<Node> child, int localZOrder, int tag) {
    if (child) {
        // Set before the add so that onEnter can already read it; it stays set even if the add is
        // refused.
        child->tag_ = tag;
    }
    addChild(std::move(child), localZOrder);
}

void Node::addChild(RefPtr<Node> child, int localZOrder, std::string name) {
    if (child) {
        child->name_ = std::move(name);
    }
    addChild(std::move(child), localZOrder);
}

void Node::removeChild(Node* child) {
    if (child == nullptr || child->parent_ != this) {
        return;
    }
    // The list may hold the last reference, and the child is still used after onExit and after the
    // erase.
    const RefPtr<Node> keepAlive(child);
    if (child->running_) {
        child->onExit();
    }
    // onExit may have moved it already.
    if (child->parent_ == this) {
        eraseChild(child);
        child->parent_ = nullptr;
    }
}

void Node::removeChildByTag(int tag) {
    // An unknown tag gives null, which removeChild ignores.
    removeChild(getChildByTag(tag));
}

void Node::removeFromParent() {
    if (parent_ != nullptr) {
        // If the parent held the last reference, this node is destroyed by the time the call
        // returns, so nothing here may touch a member afterwards.
        parent_->removeChild(this);
    }
}

void Node::removeAllChildren() {
    // removeChild edits children_, so the loop needs a copy. A child that an earlier onExit
    // already took away fails removeChild's parent check, and one added meanwhile stays.
    const std::vector<RefPtr<Node>> children = children_;
    for (const auto& child : children) {
        removeChild(child.get());
    }
}

Node* Node::getChildByTag(int tag) const {
    const auto it = std::find_if(children_.begin(), children_.end(),
                                 [tag](const RefPtr<Node>& c) { return c->tag_ == tag; });
    return it == children_.end() ? nullptr : it->get();
}

Node* Node::getChildByName(std::string_view name) const {
    const auto it = std::find_if(children_.begin(), children_.end(),
                                 [name](const RefPtr<Node>& c) { return c->name_ == name; });
    return it == children_.end() ? nullptr : it->get();
}

// Stage --------------------------------------------------------------------------------------

void Node::onEnter() {
    if (running_) {
        return;
    }
    // Set before anything else: joinSchedulerIfBusy requires it, and a child added by a hook
    // during the loop is then entered by addChild.
    running_ = true;
    joinSchedulerIfBusy();
    // A child's onEnter may change the list; skip children that left meanwhile.
    const std::vector<RefPtr<Node>> children = children_;
    for (const auto& child : children) {
        // The check of this node's own running_ stops the loop from starting more children once
        // one of them has taken this node off the stage.
        if (child->parent_ == this && !child->running_ && running_) {
            child->onEnter();
        }
    }
}

void Node::onExit() {
    if (!running_) {
        return;
    }
    // Cleared before the children are told, so a child added during the walk is not entered under
    // a node that is leaving.
    running_ = false;
    leaveScheduler();
    const std::vector<RefPtr<Node>> children = children_;
    for (const auto& child : children) {
        // Skips children that moved away or were already stopped by an earlier sibling's onExit.
        if (child->parent_ == this && child->running_) {
            child->onExit();
        }
    }
}

void Node::onExitTransitionDidStart() {
    const std::vector<RefPtr<Node>> children = children_;
    for (const auto& child : children) {
        if (child->parent_ == this) {
            child->onExitTransitionDidStart();
        }
    }
}

// Transforms ---------------------------------------------------------------------------------

const AffineTransform& Node::getNodeToParentTransform() const {
    if (transformDirty_) {
        // Take the anchor point to the origin, scale, rotate, then put it at the position.
        const Vec2 anchor = getAnchorPointInPoints();
        AffineTransform t = AffineTransform::scaling(scaleX_, scaleY_);
        if (rotation_ != 0.0f) {
            t = AffineTransform::rotation(rotation_) * t;
        }
        // The rightmost factor applies first. For a 40 by 20 node with a centred anchor, scale 2
        // and position (100, 50), the corner (0, 0) becomes (-20, -10), then (-40, -20), then (60,
        // 30).
        t = AffineTransform::translation(position_.x, position_.y) * t *
            AffineTransform::translation(-anchor.x, -anchor.y);
        transform_ = t;
        transformDirty_ = false;
    }
    return transform_;
}

AffineTransform Node::getParentToNodeTransform() const {
    return getNodeToParentTransform().inverse();
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* n = parent_; n != nullptr; n = n->parent_) {
        // Each ancestor goes on the left so that it applies after the transforms below it. The
        // product is not cached, so the cost grows with the depth of the node.
        t = n->getNodeToParentTransform() * t;
    }
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpaceAR(Vec2 nodePoint) const {
    // A point measured from the anchor is first shifted to the content's corner: (0, 0) in a 40 by
    // 20 node with a centred anchor becomes (20, 10).
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertToNodeSpaceAR(Vec2 worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Rect Node::getBoundingBox() const {
    const AffineTransform& t = getNodeToParentTransform();
    // All four corners are needed because rotation can make any of them the extreme: a 40 by 20
    // node turned 90 degrees about its corner at the parent's origin gives a box from (-20, 0), 20
    // wide and 40 high.
    const Vec2 corners[] = {t.apply({0.0f, 0.0f}), t.apply({contentSize_.width, 0.0f}),
                            t.apply({contentSize_.width, contentSize_.height}),
                            t.apply({0.0f, contentSize_.height})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

bool Node::hitTest(Vec2 worldPoint) const {
    // Testing in the node's own space lets a plain rectangle check cover rotation and scale.
    // Visibility is not considered here.
    const Vec2 p = convertToNodeSpace(worldPoint);
    return Rect(0.0f, 0.0f, contentSize_.width, contentSize_.height).containsPoint(p);
}

// Drawing ------------------------------------------------------------------------------------

void Node::visit(DrawSink& sink, const AffineTransform& parentToWorld, std::uint8_t parentOpacity) {
    if (!visible_) {
        return;
    }
    const AffineTransform world = parentToWorld * getNodeToParentTransform();
    const std::uint8_t displayed = multiplyOpacity(opacity_, parentOpacity);
    // With opacity 128 under a parent value of 255 the node is drawn at 128; its children receive
    // 128 if it cascades and 255 if not.
    const std::uint8_t passedOn = cascadeOpacity_ ? displayed : parentOpacity;
    std::size_t i = 0;
    // Relies on the z sort: the first loop stops at the first child with z of 0 or more, and the
    // second goes on from the same index after the node's own picture.
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i) {
        children_[i]->visit(sink, world, passedOn);
    }
    draw(sink, world, displayed);
    for (; i < children_.size(); ++i) {
        children_[i]->visit(sink, world, passedOn);
    }
}

void Node::draw(DrawSink&, const AffineTransform&, std::uint8_t) {}

// Time ---------------------------------------------------------------------------------------

void Node::scheduleUpdate() {
    updateScheduled_ = true;
    // Off stage this does nothing; the flag is kept and onEnter joins the scheduler later.
    joinSchedulerIfBusy();
}

void Node::unscheduleUpdate() {
    // Only the flag changes; the node does not leave the scheduler here, and tickUpdate tests the
    // flag before calling update.
    updateScheduled_ = false;
}

void Node::update(float) {}

void Node::scheduleOnce(TimerList::Callback callback, float delay, std::string key) {
    timers_.scheduleOnce(std::move(callback), delay, std::move(key));
    joinSchedulerIfBusy();
}

void Node::unschedule(const std::string& key) {
    timers_.unschedule(key);
}

void Node::unscheduleAllCallbacks() {
    timers_.clear();
}

bool Node::isScheduled(const std::string& key) const {
    return timers_.isScheduled(key);
}

bool Node::hasTimedWork() const {
    return updateScheduled_ || !timers_.empty() || !actions_.empty();
}

void Node::joinSchedulerIfBusy() {
    // Called wherever work is added and on entering the stage, so the scheduler_ test is what
    // prevents a second join.
    if (running_ && scheduler_ == nullptr && hasTimedWork()) {
        Director::getInstance().getScheduler().addNode(this);
    }
}

void Node::leaveScheduler() {
    // Null when the node never joined or has already left, so onExit and the destructor can both
    // call this.
    if (scheduler_ != nullptr) {
        scheduler_->removeNode(this);
    }
}

void Node::tickTimers(float dt) {
    // A callback may take the node off the stage, so the list is given a way to ask whether it
    // still runs.
    timers_.advance(dt, [this] { return running_; });
}

void Node::tickUpdate(float dt) {
    if (running_ && updateScheduled_) {
        update(dt);
    }
}

void Node::tickActions(float dt) {
    if (actions_.empty()) {
        return;
    }
    // Actions started during this pass begin on the next frame; stopped ones are skipped.
    const std::vector<RefPtr<Action>> actions = actions_;
    for (const auto& action : actions) {
        // An earlier action in this pass may have taken the node off the stage; the remaining ones
        // then stay frozen in the list.
        if (!running_) {
            return;
        }
        if (action->getTarget() != this || action->isDone()) {
            continue;
        }
        action->step(dt);
        if (action->isDone()) {
            // Looked up afresh, since step() may have added or removed actions and shifted the
            // positions.
            const auto it = std::find(actions_.begin(), actions_.end(), action);
            if (it != actions_.end()) {
                actions_.erase(it);
            }
        }
    }
}

// Actions ------------------------------------------------------------------------------------

Action* Node::runAction(RefPtr<Action> action) {
    if (!action) {
        return nullptr;
    }
    if (Node* previous = action->getTarget(); previous != nullptr && previous != this) {
        previous->stopAction(action.get());
    }
    // An action already on this node is not listed twice; it is only started again below.
    if (std::find(actions_.begin(), actions_.end(), action) == actions_.end()) {
        actions_.push_back(action);
    }
    action->startWithTarget(this);
    joinSchedulerIfBusy();
    // After the return it is the entry in actions_ that keeps this pointer valid, so it should not
    // be held past the action's end.
    return action.get();
}

void Node::stopAction(Action* action) {
    // Null is simply not found, as runAction refuses null actions; stopActionByTag depends on this
    // for an unknown tag.
    const auto it = std::find(actions_.begin(), actions_.end(), action);
    if (it == actions_.end()) {
        return;
    }
    // Keeps the action alive through stop() once its list entry, perhaps the last reference, is
    // gone.
    const RefPtr<Action> stopped = *it;
    actions_.erase(it);
    stopped->stop();
}

void Node::stopActionByTag(int tag) {
    stopAction(getActionByTag(tag));
}

void Node::stopAllActions() {
    // The list is emptied before the first stop(), so an action started meanwhile is not swept
    // away with the old ones.
    const std::vector<RefPtr<Action>> actions = std::move(actions_);
    actions_.clear();
    for (const auto& action : actions) {
        action->stop();
    }
}

Action* Node::getActionByTag(int tag) const {
    const auto it = std::find_if(actions_.begin(), actions_.end(), [tag](const RefPtr<Action>& a) {
        // A finished action is still listed until tickActions erases it after step(), so it has to
        // be filtered out here.
        return a->getTag() == tag && !a->isDone();
    });
    return it == actions_.end() ? nullptr : it->get();
}

std::size_t Node::getNumberOfRunningActions() const {
    return static_cast<std::size_t>(std::count_if(
        actions_.begin(), actions_.end(), [](const RefPtr<Action>& a) { return !a->isDone(); }));
}

// Event listeners ----------------------------------------------------------------------------

void Node::addEventListener(RefPtr<EventListener> listener) {
    if (!listener || listener->node_ == this) {
        return;
    }
    // The old owner lets go first, because its removal resets node_ and registered_, which are set
    // again below. The parameter keeps the listener alive in between.
    if (Node* previous = listener->node_) {
        previous->removeEventListener(listener.get());
    } else if (listener->fixedOwner_ != nullptr) {
        listener->fixedOwner_->removeEventListener(listener.get());
    }
    listener->node_ = this;
    listener->registered_ = true;
    listeners_.push_back(std::move(listener));
}

void Node::removeEventListener(EventListener* listener) {
    const auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it == listeners_.end()) {
        return;
    }
    (*it)->registered_ = false;
    (*it)->node_ = nullptr;
    // May destroy the listener, so its fields are reset before this.
    listeners_.erase(it);
}

void Node::removeAllEventListeners() {
    for (const auto& listener : listeners_) {
        listener->registered_ = false;
        listener->node_ = nullptr;
    }
    listeners_.clear();
}

} // namespace eng
