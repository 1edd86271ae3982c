// What the desktop hooks into its window system and sound library has nothing to do in a
// browser: the page has no X11 connection to lose, no window manager to ask about and no ALSA
// to quieten.
#include "engine/app/DisplayWatch.h"
#include "engine/app/WindowManagerCheck.h"
#include "engine/sound/SoundLibraryMessages.h"

namespace eng {

void watchDisplayConnection() {}

void routeSoundLibraryMessages() {}

// The browser lays the page out and sizes the canvas itself, as a window manager would.
bool windowManagerRunning(SDL_Window*) {
    return true;
}

} // namespace eng
