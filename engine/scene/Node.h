#pragma once

#include "engine/base/RefCounted.h"
#include "engine/base/RefPtr.h"
#include "engine/base/TimerList.h"
#include "engine/math/AffineTransform.h"
#include "engine/math/Color3B.h"
#include "engine/math/Rect.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Action;
class DrawSink;
class EventListener;
class Scheduler;

// An element of the scene graph: a transform (position, anchor point, scale, rotation), a
// content size, opacity and visibility, and children drawn in local z-order. A node owns its
// children, its actions, its one-shot callbacks and its event listeners; all of them die with
// it.
//
// Geometry: the anchor point is a fraction of the content size, and it is the point of the
// node that sits at `position` in the parent; scale and rotation turn around it. Rotation is
// in degrees, counter-clockwise (y up).
//
// Stage: a node is running while it is part of the running scene. Only running nodes tick
// (actions, callbacks, update) and receive events. A node taken off the stage is frozen, not
// cleared: re-adding it resumes its actions and callbacks where they stood. Destroying it
// drops them all.
//
// Make nodes with create() or makeRef<T>(); the parent's RefPtr keeps a child alive. Code
// that may remove its own node (a callback, an action, a touch handler) is safe: whoever calls
// out holds a reference until the call returns.
class Node : public RefCounted {
public:
    static constexpr int kNoTag = -1;

    static RefPtr<Node> create();

    Node();
    ~Node() override;

    // Geometry -------------------------------------------------------------------------------

    void setPosition(Vec2 position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }

    // (0, 0) is the lower-left corner of the content, (1, 1) the upper-right one.
    void setAnchorPoint(Vec2 anchor);
    Vec2 getAnchorPoint() const { return anchor_; }
    // The anchor point in the node's own units.
    Vec2 getAnchorPointInPoints() const;

    virtual void setContentSize(Size size);
    Size getContentSize() const { return contentSize_; }

    void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    void setScaleX(float scaleX);
    void setScaleY(float scaleY);
    // The horizontal scale; with a non-uniform scale ask for each axis.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    // Appearance -----------------------------------------------------------------------------

    // An invisible node draws nothing, neither do its children, and none of them gets touches.
    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }

    // 0 transparent .. 255 opaque. What is drawn is multiplied by the opacity of every
    // ancestor that cascades (the default).
    virtual void setOpacity(std::uint8_t opacity) { opacity_ = opacity; }
    std::uint8_t getOpacity() const { return opacity_; }
    // The opacity the node is drawn with, its ancestors included.
    std::uint8_t getDisplayedOpacity() const;
    // Off: the node's own opacity is not passed on to its children (what it receives from
    // above still is, so a scene-wide fade reaches everything).
    void setCascadeOpacityEnabled(bool enabled) { cascadeOpacity_ = enabled; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }

    // Tint of what the node draws (sprites, labels, colour layers); white shows the picture
    // as it is.
    virtual void setColor(Color3B color) { color_ = color; }
    Color3B getColor() const { return color_; }

    // Identity and order ---------------------------------------------------------------------

    // Among siblings, lower z draws first; equal z draws in the order the children were added.
    // A changed z puts the node last among the siblings of its new z.
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }

    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& getName() const { return name_; }

    // Tree -----------------------------------------------------------------------------------

    // A child that has a parent is moved here. A null child, the node itself or one of its
    // ancestors is refused (it would make a cycle). The child enters the stage with its new
    // parent if that one is running.
    void addChild(RefPtr<Node> child);
    void addChild(RefPtr<Node> child, int localZOrder);
    void addChild(RefPtr<Node> child, int localZOrder, int tag);
    void addChild(RefPtr<Node> child, int localZOrder, std::string name);

    // The child leaves the stage first (onExit), then the tree. Not a child: nothing happens.
    void removeChild(Node* child);
    void removeChildByTag(int tag);
    void removeFromParent();
    void removeAllChildren();

    // Direct children only; the first in draw order if several match. Null if none.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(std::string_view name) const;
    template <class T>
    T* getChildByName(std::string_view name) const {
        return dynamic_cast<T*>(getChildByName(name));
    }

    // In draw order: by z, then by the order they were added.
    const std::vector<RefPtr<Node>>& getChildren() const { return children_; }
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    bool isAncestorOf(const Node* node) const;

    // Stage ----------------------------------------------------------------------------------

    bool isRunning() const { return running_; }
    // Called when the node joins the running scene and when it leaves it. Overrides must call
    // the base (which also walks the children): first thing in onEnter, last in onExit.
    virtual void onEnter();
    virtual void onExit();
    // Called when the scene this node is in starts to give way to another one: at the start
    // of a cross-fade (the node still runs and is drawn until it ends), or just before onExit
    // for a change without one. Overrides call the base, which walks the children.
    virtual void onExitTransitionDidStart();
    // The visible area changed (a resized window). Nodes that cover the visible area or hold
    // on to its edges refit themselves; Director::viewResized() calls this on every node of
    // the scenes it has, parents before children. Nothing by default.
    virtual void onViewResized() {}

    // Transforms -----------------------------------------------------------------------------

    // From the node's own units (origin at the lower-left corner of its content) to its
    // parent's.
    const AffineTransform& getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    // World is the scene's space: design units.
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    // The same with node points measured from the anchor point.
    Vec2 convertToWorldSpaceAR(Vec2 nodePoint) const;
    Vec2 convertToNodeSpaceAR(Vec2 worldPoint) const;

    // The content rectangle in the parent's units (the box around it if rotated).
    Rect getBoundingBox() const;
    // Whether a world point lies on the content rectangle (edges included). Widgets refine it.
    virtual bool hitTest(Vec2 worldPoint) const;

    // Drawing --------------------------------------------------------------------------------

    // Draws the subtree: children with z < 0, then the node itself, then the other children.
    // Nothing if invisible. Drawing must not change the tree.
    virtual void visit(DrawSink& sink, const AffineTransform& parentToWorld,
                       std::uint8_t parentOpacity);
    // The node's own picture; a plain node draws nothing.
    virtual void draw(DrawSink& sink, const AffineTransform& nodeToWorld,
                      std::uint8_t displayedOpacity);

    // Time -----------------------------------------------------------------------------------

    // update(dt) is called once per frame while the node is running.
    void scheduleUpdate();
    void unscheduleUpdate();
    bool isUpdateScheduled() const { return updateScheduled_; }
    virtual void update(float dt);

    // Calls `callback` once, `delay` seconds from now (counted only while the node runs).
    // The same key again replaces the earlier callback.
    void scheduleOnce(TimerList::Callback callback, float delay, std::string key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;

    // Actions --------------------------------------------------------------------------------

    // Starts the action on this node (it reads its start values now) and returns it. An action
    // that runs elsewhere is taken off that node first; one that runs here starts over.
    Action* runAction(RefPtr<Action> action);
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActions();
    Action* getActionByTag(int tag) const;
    // Actions started and not finished, frozen ones included.
    std::size_t getNumberOfRunningActions() const;

    // Event listeners ------------------------------------------------------------------------

    // Listeners attached here get events at the node's place in the draw order (what is drawn
    // on top first) while the node is running and visible. A listener attached elsewhere is
    // moved here.
    void addEventListener(RefPtr<EventListener> listener);
    void removeEventListener(EventListener* listener);
    void removeAllEventListeners();
    const std::vector<RefPtr<EventListener>>& getEventListeners() const { return listeners_; }

private:
    friend class Scheduler;

    void insertChild(RefPtr<Node> child);
    void eraseChild(Node* child);
    void markTransformDirty() { transformDirty_ = true; }

    // The scheduler ticks a node while it is running and has something to tick.
    bool hasTimedWork() const;
    void joinSchedulerIfBusy();
    void leaveScheduler();
    void tickTimers(float dt);
    void tickUpdate(float dt);
    void tickActions(float dt);

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float rotation_ = 0.0f;
    mutable AffineTransform transform_;
    mutable bool transformDirty_ = true;

    bool visible_ = true;
    std::uint8_t opacity_ = 255;
    bool cascadeOpacity_ = true;
    Color3B color_{255, 255, 255};

    int localZOrder_ = 0;
    std::uint64_t orderOfArrival_ = 0;
    int tag_ = kNoTag;
    std::string name_;

    Node* parent_ = nullptr;
    std::vector<RefPtr<Node>> children_;
    bool running_ = false;

    TimerList timers_;
    bool updateScheduled_ = false;
    std::vector<RefPtr<Action>> actions_;
    std::vector<RefPtr<EventListener>> listeners_;

    Scheduler* scheduler_ = nullptr;
    std::size_t schedulerSlot_ = 0;
};

// Opacities multiplied as fractions of 255, rounded.
constexpr std::uint8_t multiplyOpacity(std::uint8_t a, std::uint8_t b) {
    return static_cast<std::uint8_t>((static_cast<unsigned>(a) * b + 127u) / 255u);
}

} // namespace eng
