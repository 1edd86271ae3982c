#pragma once

#include <memory>

namespace eng {

class WindowLoop;

// Runs the window loop's steps, the platform's way. On the desktop it steps until the loop
// ends, sleeping between frames and while the loop is idle, and returns 0. In a browser the
// page's animation frames run the steps: the loop is handed over for the life of the page and
// the call does not return.
int driveMainLoop(std::unique_ptr<WindowLoop> loop);

} // namespace eng
