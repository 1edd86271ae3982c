#pragma once

#include <SDL.h>

#include <set>

namespace eng {

// The desktop's full-screen switch: F11, or Alt with either Enter key. Key repeats are not
// presses; releases are the switch's too (so the game never hears half of it).
enum class FullScreenKey { None, Press, Release };
FullScreenKey fullScreenKey(const SDL_Event& event);

// The same, for a stream of events: a key whose press switched full screen is the window's
// until it is released, whatever the modifiers do meanwhile. Alt let go before Enter still
// leaves the game without that Enter.
class FullScreenKeys {
public:
    FullScreenKey take(const SDL_Event& event);

private:
    std::set<SDL_Keycode> held_;
};

} // namespace eng
