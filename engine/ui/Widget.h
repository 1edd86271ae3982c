#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/ui/TouchEventType.h"

#include <functional>

namespace eng {

class Touch;
class TouchListener;

// A node of a UI layout: found by name (seekWidgetByName) and, when touch-enabled, pressed
// like a button. A touch-enabled widget claims a touch that begins on its content rectangle
// while it is shown and enabled, and swallows it, so nothing below sees it; its handler hears
// Began, Moved while the finger moves, and Ended if the finger lifts on the widget or Canceled
// if it lifts elsewhere or the touch is cancelled.
//
// Kinds that show something (Button, ImageView, TextAtlas, a Layout's background) draw it
// from internal nodes that are not children, so getChildren() holds only the layout's widgets.
class Widget : public Node {
public:
    using TouchCallback = std::function<void(Widget* sender, TouchEventType type)>;

    static RefPtr<Widget> create();
    Widget();
    ~Widget() override;

    // Off (the default for every kind but Button): touches pass through the widget. Turning it
    // off while a touch is held drops that touch without telling the handler.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchListener_ != nullptr; }

    // A disabled widget claims no touch and a touch held on it ends as Canceled. Enabling or
    // disabling also sets the look (setBright).
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    // The look alone: a button that is not bright shows its disabled picture.
    void setBright(bool bright);
    bool isBright() const { return bright_; }

    // True while a touch that began on the widget is held over it (a button shows "pressed").
    bool isHighlighted() const { return highlighted_; }

    // Replaces the handler; an empty function removes it. The handler may remove the widget or
    // replace itself.
    void addTouchEventListener(TouchCallback callback);

    // On (the default): a widget that shows a picture takes the picture's size, and
    // setContentSize does not change it. Off: it keeps the size given with setContentSize and
    // stretches its pictures to it. Kinds without a picture ignore it.
    void setSizeFollowsContent(bool follows);
    bool isSizeFollowsContent() const { return sizeFollowsContent_; }

    // The content rectangle, edges included; a widget without area is never hit.
    bool hitTest(Vec2 worldPoint) const override;

    void setContentSize(Size size) override;
    void onExit() override;

protected:
    // Called when the widget's look may have to change: brightness or highlight changed.
    virtual void onLookChanged() {}
    // Called after the content size or the size mode changed: a widget that follows its
    // content takes the content's size again (through Node::setContentSize) and internal
    // nodes are placed again.
    virtual void layoutParts() {}

    // Centres an internal node on the content rectangle; with `stretch` also scales it to
    // fill the rectangle (a node of size zero keeps scale 1).
    void placePart(Node& part, bool stretch) const;
    // Draws an internal node as if it were a child at z-order 0.
    static void drawPart(Node& part, DrawSink& sink, const AffineTransform& nodeToWorld,
                         std::uint8_t displayedOpacity);

private:
    bool onTouchBegan(const Touch& touch);
    void onTouchMoved(const Touch& touch);
    void onTouchEnded(const Touch& touch);
    void onTouchCancelled();
    void setHighlighted(bool highlighted);
    void notify(TouchEventType type);
    bool isShown() const;

    RefPtr<TouchListener> touchListener_;
    TouchCallback callback_;
    bool enabled_ = true;
    bool bright_ = true;
    bool highlighted_ = false;
    bool touchHeld_ = false;
    bool sizeFollowsContent_ = true;
};

} // namespace eng
