#pragma once

#include "engine/math/AffineTransform.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"

#include <string>

namespace eng {

// How the design resolution is fitted into the frame.
enum class ResolutionPolicy {
    // Design width fills the frame width; the visible height follows the frame's shape.
    FitWidth,
    // Design height fills the frame height; the visible width follows the frame's shape.
    FitHeight,
    // All of the design area shows, as large as fits, with bars on two sides.
    ShowAll,
    // The design area is stretched to the frame, each axis on its own.
    ExactFit,
};

// The window as the game sees it: a frame in pixels, the design resolution fitted into it, and
// the conversions between design units (y up) and frame pixels (y down).
//
// A new design resolution starts with the visible area's lower-left corner at the design
// origin. From then on the visible area keeps its centre where it is when the frame is resized
// or the policy changes: what was laid out stays in place, the design area stays centred in
// the frame, and the visible origin moves (below zero when the area grows, as in a window made
// wider than the one the game was laid out in).
class View {
public:
    explicit View(Size framePixels, std::string name = {});

    const std::string& getName() const { return name_; }

    // Refits the design resolution to the new frame, keeping the visible area's centre.
    void setFrameSize(Size framePixels);
    Size getFrameSize() const { return frame_; }

    // A design size other than the current one starts again from the origin; the same size
    // with another policy keeps the visible area's centre.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // The design size as fitted: FitWidth and FitHeight widen it to the visible area.
    Size getDesignResolutionSize() const { return design_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }

    // The part of the design space that is on screen.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

    // Pixels per design unit.
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    // What the renderer needs: design units to frame pixels.
    AffineTransform designToPixels() const;
    // A frame pixel (y down, as window events give it) in design units.
    Vec2 pixelsToDesign(Vec2 pixel) const;

private:
    void fit(bool keepCentre);
    void fitScale();

    std::string name_;
    Size frame_;
    Size requestedDesign_;
    Size design_;
    ResolutionPolicy policy_ = ResolutionPolicy::ExactFit;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    // Frame pixels from the frame's lower-left corner to the visible area's lower-left corner
    // (the bars of ShowAll).
    Vec2 viewportOrigin_;
    // The visible area in design units: its lower-left corner, and the centre it keeps.
    Vec2 visibleOrigin_;
    Vec2 visibleCentre_;
};

} // namespace eng
