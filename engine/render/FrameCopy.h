#pragma once

#include "engine/render/Image.h"

#include <cstdint>

namespace eng {

class FrameComposer;
class Renderer;

// A copy in memory of the frames a composer draws on a renderer's target without showing them
// (screenshots of a headless replay). Where a frame was partial and the copy is of the frame
// just before, only the rectangles that frame drew are read back and mended in the copy; a
// frame drawn whole is read whole, and an unchanged one not at all. The copy is then exactly
// what reading the whole target would give.
class FrameCopy {
public:
    // Brings the copy up to the frame `composer` just drew, unshown, on `renderer`. False if
    // the pixels cannot be read (the copy is then dropped, and the next frame read whole).
    [[nodiscard]] bool update(Renderer& renderer, const FrameComposer& composer);

    // The frame last read; empty before the first.
    const Image& image() const { return image_; }

private:
    bool readWhole(Renderer& renderer);

    Image image_;
    const Renderer* renderer_ = nullptr;
    std::uint64_t frameNumber_ = 0;
};

} // namespace eng
