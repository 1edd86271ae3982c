#pragma once

union SDL_Event;

namespace eng {

// The desktop's full-screen switch: F11, or Alt with either Enter key. Key repeats are not
// presses; releases are the switch's too (so the game never hears half of it).
enum class FullScreenKey { None, Press, Release };
FullScreenKey fullScreenKey(const SDL_Event& event);

} // namespace eng
