#pragma once

#include <optional>
#include <string>

struct FrameSize {
    int width = 0;
    int height = 0;
};

// "WxH" with two positive numbers (e.g. "1080x1920"); nothing for anything else.
std::optional<FrameSize> parseFrameSize(const std::string& text);
