/*
 * Keeps the scale, viewport offset and visible origin that map design units to frame pixels. Any
 * change of frame, design size or policy goes through fit, which needs fitScale's result before it
 * can place the visible area. designToPixels and pixelsToDesign are inverses and must change
 * together.
 */
#include "engine/director/View.h"

#include <algorithm>

namespace eng {

View::View(Size framePixels, std::string name)
    : name_(std::move(name)), frame_(framePixels), requestedDesign_(framePixels) {
    fit(false);
}

void View::setFrameSize(Size framePixels) {
    frame_ = framePixels;
    fit(true);
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    // Compares with the requested size, because FitWidth and FitHeight alter design_.
    const bool sameDesign = requestedDesign_ == Size(width, height);
    requestedDesign_ = {width, height};
    policy_ = policy;
    fit(sameDesign);
}

void View::fit(bool keepCentre) {
    fitScale();
    if (keepCentre) {
        // With an 800x600 design under FitHeight, widening the frame from 800x600 to 1000x600
        // keeps the centre at x 400 and moves the origin to 400 - 500 = -100.
        visibleOrigin_ = {visibleCentre_.x - design_.width * 0.5f,
                          visibleCentre_.y - design_.height * 0.5f};
    } else {
        visibleOrigin_ = {};
        visibleCentre_ = {design_.width * 0.5f, design_.height * 0.5f};
    }
}

void View::fitScale() {
    // Starts from the requested size each time, so repeated resizes do not build on an earlier
    // fit.
    design_ = requestedDesign_;
    viewportOrigin_ = {};
    if (frame_.width <= 0.0f || frame_.height <= 0.0f || design_.width <= 0.0f ||
        design_.height <= 0.0f) {
        scaleX_ = scaleY_ = 1.0f; // nothing sensible to fit; keep conversions finite
        return;
    }
    const float sx = frame_.width / design_.width;
    const float sy = frame_.height / design_.height;
    switch (policy_) {
    case ResolutionPolicy::FitWidth:
        scaleX_ = scaleY_ = sx;
        design_.height = frame_.height / sx;
        break;
    case ResolutionPolicy::FitHeight:
        scaleX_ = scaleY_ = sy;
        design_.width = frame_.width / sy;
        break;
    case ResolutionPolicy::ShowAll:
        scaleX_ = scaleY_ = std::min(sx, sy);
        viewportOrigin_ = {(frame_.width - design_.width * scaleX_) * 0.5f,
                           (frame_.height - design_.height * scaleY_) * 0.5f};
        break;
    case ResolutionPolicy::ExactFit:
        scaleX_ = sx;
        scaleY_ = sy;
        break;
    }
}

Size View::getVisibleSize() const {
    return design_;
}

Vec2 View::getVisibleOrigin() const {
    return visibleOrigin_;
}

AffineTransform View::designToPixels() const {
    AffineTransform t;
    t.a = scaleX_;
    // Negative because pixel y runs down; ty then puts the visible area's lower edge at the
    // viewport's bottom.
    t.d = -scaleY_;
    t.tx = viewportOrigin_.x - visibleOrigin_.x * scaleX_;
    t.ty = frame_.height - viewportOrigin_.y + visibleOrigin_.y * scaleY_;
    return t;
}

Vec2 View::pixelsToDesign(Vec2 pixel) const {
    return {(pixel.x - viewportOrigin_.x) / scaleX_ + visibleOrigin_.x,
            (frame_.height - pixel.y - viewportOrigin_.y) / scaleY_ + visibleOrigin_.y};
}

} // namespace eng
