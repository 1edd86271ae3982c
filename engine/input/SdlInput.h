#pragma once

#include "engine/input/KeyCode.h"

#include <cstdint>
#include <map>

union SDL_Event;

namespace eng {

class EventDispatcher;
class View;

// Turns SDL events into touches and keys for the dispatcher, for the desktop window. The left
// mouse button is touch 0 (mouse events SDL makes up from real touches are ignored); each SDL
// finger is a further touch id from 1 up. Positions are converted from frame pixels to
// design units through the view; the window is taken to be as large as the view's frame.
// What concerns the app rather than the scene comes back as a WindowEvent.
class SdlInput {
public:
    enum class WindowEvent { None, Quit, EnteredBackground, EnteredForeground, Resized };

    WindowEvent handle(const SDL_Event& event, const View& view, EventDispatcher& dispatcher);

    // The SDL key as the game knows it; KeyCode::None for keys it does not use.
    static KeyCode translateKey(std::int32_t sdlKey);

private:
    int touchIdFor(std::int64_t fingerId);

    bool mouseDown_ = false;
    bool minimised_ = false;
    // Whether "/" went down with Shift, as "?".
    bool questionDown_ = false;
    std::map<std::int64_t, int> fingers_; // SDL finger id -> touch id
};

} // namespace eng
