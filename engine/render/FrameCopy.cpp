/*
 * Keeps an in-memory picture in step with a composer's frames, choosing each time between reading
 * the whole target, reading only the damaged rectangles and reading nothing.
 */
#include "engine/render/FrameCopy.h"

#include "engine/render/FrameComposer.h"
#include "engine/render/Renderer.h"

#include <utility>

namespace eng {

bool FrameCopy::readWhole(Renderer& renderer) {
    auto whole = renderer.readPixels();
    if (!whole) {
        return false;
    }
    image_ = std::move(*whole);
    return true;
}

bool FrameCopy::update(Renderer& renderer, const FrameComposer& composer) {
    const FrameStats& frame = composer.lastFrame();
    const Size size = renderer.outputSizePixels();
    // The copy can be mended only if it holds the frame this one was drawn over.
    const bool follows = renderer_ == &renderer && frame.frameNumber == frameNumber_ + 1 &&
                         !image_.empty() && image_.width == static_cast<int>(size.width) &&
                         image_.height == static_cast<int>(size.height);
    renderer_ = &renderer;
    frameNumber_ = frame.frameNumber;
    bool read = true;
    // With frame 6 in the copy, a partial frame 7 is mended; with frame 5 in it, the changes of
    // frame 6 were missed, so everything is read.
    if (!follows || !(frame.unchanged || frame.partial)) {
        read = readWhole(renderer);
    } else if (frame.partial) {
        for (const PixelBox& box : composer.lastDamage()) {
            read = read && renderer.readPixelsInto(image_, box);
        }
    }
    // A failed mend may leave old and new pixels mixed, so the copy is dropped.
    if (!read) {
        image_ = {};
        renderer_ = nullptr;
    }
    return read;
}

} // namespace eng
