#pragma once

#include <SDL.h>

namespace eng {

// Whether after `event` what the window shows can no longer be trusted to be the last frame
// drawn: part of it was uncovered (expose), it moved, changed size or full-screen state, went
// to another display or the display changed, or the renderer lost its targets or its device.
// The picture kept of the window is then dropped and the next frame drawn and shown in full.
bool spoilsWindowPicture(const SDL_Event& event);

} // namespace eng
