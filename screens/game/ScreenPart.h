#pragma once

#include "engine/scene/Node.h"

// A part of a game screen (its board, its pieces, its labels, its events). A part puts its
// nodes on the screen itself, the host, so that they sort by z-order with those of the other
// parts; it belongs to its screen and is never copied.
class ScreenPart {
public:
    ScreenPart(const ScreenPart&) = delete;
    ScreenPart& operator=(const ScreenPart&) = delete;

protected:
    explicit ScreenPart(eng::Node& host) : host_(host) {}
    ~ScreenPart() = default;

    eng::Node& host_;
};
