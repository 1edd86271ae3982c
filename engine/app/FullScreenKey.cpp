/*
 * Sorts key events into those that belong to the full-screen switch and those left to the game.
 * The free function judges one event alone; take() adds the memory of which keys are held.
 */
#include "engine/app/FullScreenKey.h"

namespace eng {

FullScreenKey fullScreenKey(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) {
        return FullScreenKey::None;
    }
    const SDL_Keycode key = event.key.keysym.sym;
    const bool altEnter =
        (key == SDLK_RETURN || key == SDLK_KP_ENTER) && (event.key.keysym.mod & KMOD_ALT) != 0;
    if (key != SDLK_F11 && !altEnter) {
        return FullScreenKey::None;
    }
    if (event.type == SDL_KEYUP) {
        return FullScreenKey::Release;
    }
    // A repeat is reported as Release: it is kept from the game but does not switch again.
    return event.key.repeat == 0 ? FullScreenKey::Press : FullScreenKey::Release;
}

FullScreenKey FullScreenKeys::take(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) {
        return FullScreenKey::None;
    }
    const SDL_Keycode key = event.key.keysym.sym;
    const FullScreenKey own = fullScreenKey(event);
    if (own == FullScreenKey::Press) {
        held_.insert(key);
        return own;
    }
    // Alt+Enter pressed, Alt let go, Enter released: the last event alone gives None, but Enter is
    // still in the set, so it becomes Release.
    if (held_.count(key) != 0) {
        if (event.type == SDL_KEYUP) {
            held_.erase(key);
        }
        return FullScreenKey::Release;
    }
    return own;
}

} // namespace eng
