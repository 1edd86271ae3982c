#pragma once

struct SDL_Window;

namespace eng {

// Whether a window manager looks after the window: on X11, one that says so on the root
// window (_NET_SUPPORTING_WM_CHECK), asked each time, since one may start or quit while the
// game runs. Other video drivers always have one.
bool windowManagerRunning(SDL_Window* window);

} // namespace eng
