#pragma once

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"
#include "engine/math/Size.h"
#include "engine/scene/Sprite.h"

#include <string>

namespace eng {
class Armature;
enum class MovementEventType;
} // namespace eng

// What the board cell sprite and the waiting block sprite have in common: a sprite with a
// few bookkeeping fields and small touch, tips and idle animations. The game only uses
// their pictures; the rest is part of the classes for the app's other screens.
class BrovikElementBase : public eng::Sprite {
public:
    // Unnamed display modes; the game only ever uses 0.
    using DisplayMode = int;

    // Frame names of the element pictures; only the first is read (for a size).
    static const char* const elementNormal[6];

    virtual int getImgIndex() const { return imgIndex; }
    virtual void setImgIndex(int v) { imgIndex = v; }
    virtual bool getIsNeedRemove() const { return isNeedRemove; }
    virtual void setIsNeedRemove(bool v) { isNeedRemove = v; }
    virtual bool getIsBlinking() const { return isBlinking; }
    virtual void setIsBlinking(bool v) { isBlinking = v; }
    virtual bool getIgnoreCheck() const { return ignoreCheck; }
    virtual void setIgnoreCheck(bool v) { ignoreCheck = v; }
    virtual DisplayMode getDisplayMode() const { return displayMode; }
    void setDisplayMode(DisplayMode mode) { displayMode = mode; }

    // 120, whatever the picture: the width the app has always reported.
    int getContentWidth();

    void runIdleAnimation();
    // Grows to 1.3 and back in one second.
    void runTipsAnimation();
    void stopTipsAnimation() { tipsAnimating = false; }
    void animationEvent(eng::Armature* armature, eng::MovementEventType type,
                        const std::string& movementID);
    // Grows a little while touched, shrinks back when let go.
    void runTouchAnimation(bool touched);
    // Back to scale 1 and hidden.
    void refresh(float dt);
    void resetState();
    // Clears the bookkeeping and animation state; picture and rule state stay.
    void reset();
    void runMoveAnimation() {}
    void bindMoveCallBack() {}
    void refreshReady(float) {}

    bool isMoving() const { return moving; }
    bool isIdle() const { return idleAnimating; }
    bool isTipsAnimating() const { return tipsAnimating; }
    bool isTouchAnimating() const { return touchAnimating; }

protected:
    // The size of the first element picture, looked up on the first call for each class.
    template <class Element>
    static eng::Size elementSizeOf() {
        static const eng::Size size = lookUpElementSize();
        return size;
    }

    int imgIndex = 0;
    bool isNeedRemove = false;
    bool isBlinking = false;
    bool ignoreCheck = false;
    DisplayMode displayMode = 0;

private:
    static eng::Size lookUpElementSize();

    bool moving = false;
    bool idleAnimating = false;
    bool tipsAnimating = false;
    bool touchAnimating = false;
    eng::RefPtr<eng::Action> moveAction;
    int contentWidth = 0;
};
