/*
 * Picks out the events after which the window may no longer show the last frame, so that the
 * window loop draws the next one whole. It judges the event alone and keeps no state.
 */
#include "engine/app/WindowPicture.h"

namespace eng {

bool spoilsWindowPicture(const SDL_Event& event) {
    switch (event.type) {
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
    case SDL_DISPLAYEVENT:
        // These count whichever display they concern.
        return true;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_MOVED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            return true;
        default:
            // Other window events, such as focus changes, do not force a redraw.
            return false;
        }
    default:
        return false;
    }
}

} // namespace eng
