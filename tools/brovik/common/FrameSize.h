#pragma once

#include <optional>
#include <string>

struct FrameSize {
    int width = 0;
    int height = 0;
};

// The largest side a frame may have, in pixels.
inline constexpr int kMaxFrameSide = 16384;

// "WxH" with two whole numbers from 1 to kMaxFrameSide (e.g. "1080x1920"); nothing for
// anything else.
std::optional<FrameSize> parseFrameSize(const std::string& text);
