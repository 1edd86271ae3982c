/*
 * Fits the 720 x 1280 design space to the window and reports which part of it can be seen and laid
 * out in.
 */
#include "screens/common/DesignResolution.h"

#include "engine/director/Director.h"
#include "engine/director/View.h"

namespace {
constexpr float kDesignWidth = 720.0f;
constexpr float kDesignHeight = 1280.0f;
constexpr float kTallRatio = 1.8f;
} // namespace

float applyDesignResolution() {
    eng::View* view = eng::Director::getInstance().getView();
    if (view == nullptr) {
        return kDesignHeight;
    }
    const eng::Size frame = view->getFrameSize();
    // A frame of width 0 gives ratio 0 instead of a division by zero, and so fits the height. A
    // 1080 x 2340 frame gives about 2.17 and fits the width; 1080 x 1920 gives about 1.78 and fits
    // the height.
    const float ratio = frame.width > 0.0f ? frame.height / frame.width : 0.0f;
    view->setDesignResolutionSize(kDesignWidth, kDesignHeight,
                                  ratio > kTallRatio ? eng::ResolutionPolicy::FitWidth
                                                     : eng::ResolutionPolicy::FitHeight);
    return view->getVisibleSize().height;
}

eng::Size layoutArea() {
    // Twice the centre, origin + size / 2: an origin of -100 with a width of 920 still gives 720.
    const eng::Rect visible = visibleArea();
    return {2.0f * visible.origin.x + visible.size.width,
            2.0f * visible.origin.y + visible.size.height};
}

eng::Rect visibleArea() {
    const eng::Director& director = eng::Director::getInstance();
    const eng::Vec2 origin = director.getVisibleOrigin();
    const eng::Size size = director.getVisibleSize();
    return {origin.x, origin.y, size.width, size.height};
}
