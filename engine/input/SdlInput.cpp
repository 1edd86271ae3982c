/*
 * Takes one SDL event at a time and either injects a touch or key into the dispatcher or returns a
 * WindowEvent for the caller to act on. Between calls it remembers the mouse button, the minimised
 * state, the Shift state of "/" and the touch id of each finger, because later events depend on
 * them. A finger gets its id when it goes down and gives it back when it lifts; motion or release
 * of an unknown finger is dropped.
 */
#include "engine/input/SdlInput.h"

#include "engine/director/View.h"
#include "engine/input/EventDispatcher.h"

#include <SDL.h>

namespace eng {

KeyCode SdlInput::translateKey(std::int32_t sdlKey) {
    switch (sdlKey) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: // the phone's back key
        return KeyCode::Escape;
    case SDLK_BACKSPACE:
        return KeyCode::Backspace;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyCode::Return;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_LEFT:
        return KeyCode::Left;
    case SDLK_RIGHT:
        return KeyCode::Right;
    case SDLK_UP:
        return KeyCode::Up;
    case SDLK_DOWN:
        return KeyCode::Down;
    case SDLK_MENU:
        return KeyCode::Menu;
    case SDLK_F1:
        return KeyCode::F1;
    case SDLK_QUESTION:
        return KeyCode::Question;
    default:
        break;
    }
    // SDL's codes for digits and lower-case letters are their ASCII values, so the distance from
    // the first one carries over to KeyCode: SDLK_d is 3 after SDLK_a and gives A + 3. This needs
    // the digits and the letters to be consecutive in KeyCode as well.
    if (sdlKey >= SDLK_0 && sdlKey <= SDLK_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Num0) + (sdlKey - SDLK_0));
    }
    if (sdlKey >= SDLK_a && sdlKey <= SDLK_z) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sdlKey - SDLK_a));
    }
    return KeyCode::None;
}

// Gives a finger that already has an id the same one again. Id 0 is never handed out, as the mouse
// uses it.
int SdlInput::touchIdFor(std::int64_t fingerId) {
    if (const auto it = fingers_.find(fingerId); it != fingers_.end()) {
        return it->second;
    }
    // The lowest id from 1 that no finger holds, so ids stay small.
    int id = 1;
    // The map is ordered by finger, not by touch id, so the search starts over each time an id
    // turns out to be taken. With 1 and 3 in use, 1 is rejected, the second pass finds no 2, and 2
    // is the answer.
    for (bool taken = true; taken;) {
        taken = false;
        for (const auto& [finger, touch] : fingers_) {
            if (touch == id) {
                taken = true;
                ++id;
                break;
            }
        }
    }
    fingers_[fingerId] = id;
    return id;
}

SdlInput::WindowEvent SdlInput::handle(const SDL_Event& event, const View& view,
                                       EventDispatcher& dispatcher) {
    // Used for fingers only: mouse events carry window coordinates, while a finger at x 0.25 on a
    // frame 800 wide has to be scaled to 200 first.
    const Size frame = view.getFrameSize();
    switch (event.type) {
    case SDL_QUIT:
        return WindowEvent::Quit;
    case SDL_APP_WILLENTERBACKGROUND:
        return WindowEvent::EnteredBackground;
    case SDL_APP_DIDENTERFOREGROUND:
        return WindowEvent::EnteredForeground;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
            minimised_ = true;
            return WindowEvent::EnteredBackground;
        case SDL_WINDOWEVENT_RESTORED:
            // SDL also reports a restore when a maximised window returns to its normal size. Only
            // one that follows a minimise counts as coming to the foreground, which keeps the two
            // events paired.
            if (minimised_) {
                minimised_ = false;
                return WindowEvent::EnteredForeground;
            }
            return WindowEvent::None;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            return WindowEvent::Resized;
        default:
            return WindowEvent::None;
        }
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
            mouseDown_ = true;
            dispatcher.injectTouchBegan(
                0,
                view.pixelsToDesign(
                    Vec2(static_cast<float>(event.button.x), static_cast<float>(event.button.y))),
                Touch::Source::Mouse);
        }
        return WindowEvent::None;
    case SDL_MOUSEMOTION:
        // Motion without the left button held is only hovering and has no touch to move.
        if (event.motion.which != SDL_TOUCH_MOUSEID && mouseDown_) {
            dispatcher.injectTouchMoved(
                0, view.pixelsToDesign(Vec2(static_cast<float>(event.motion.x),
                                            static_cast<float>(event.motion.y))));
        }
        return WindowEvent::None;
    case SDL_MOUSEBUTTONUP:
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT &&
            mouseDown_) {
            mouseDown_ = false;
            dispatcher.injectTouchEnded(
                0, view.pixelsToDesign(Vec2(static_cast<float>(event.button.x),
                                            static_cast<float>(event.button.y))));
        }
        return WindowEvent::None;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Finger positions are fractions of the window.
        const Vec2 location = view.pixelsToDesign(
            Vec2(event.tfinger.x * frame.width, event.tfinger.y * frame.height));
        const auto finger = static_cast<std::int64_t>(event.tfinger.fingerId);
        if (event.type == SDL_FINGERDOWN) {
            dispatcher.injectTouchBegan(touchIdFor(finger), location);
        } else if (const auto it = fingers_.find(finger); it != fingers_.end()) {
            // The id is copied because erasing the finger below invalidates `it`. On release the
            // finger leaves the map before the handlers run, and its id is free for the next
            // finger.
            const int id = it->second;
            if (event.type == SDL_FINGERMOTION) {
                dispatcher.injectTouchMoved(id, location);
            } else {
                fingers_.erase(it);
                dispatcher.injectTouchEnded(id, location);
            }
        }
        return WindowEvent::None;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // "?" is Shift and "/" on most layouts, which SDL reports as "/". Its release is "?"
        // too, whether Shift is let go of first or not.
        bool question = false;
        if (event.key.keysym.sym == SDLK_SLASH) {
            // Only a key-down looks at the modifier; the release uses the remembered answer and
            // resets it. A plain "/" goes on to translateKey, which has no entry for it, and is
            // dropped as KeyCode::None.
            if (event.type == SDL_KEYDOWN) {
                questionDown_ = (event.key.keysym.mod & KMOD_SHIFT) != 0;
                question = questionDown_;
            } else {
                question = questionDown_;
                questionDown_ = false;
            }
        }
        const KeyCode key = question ? KeyCode::Question : translateKey(event.key.keysym.sym);
        // A held arrow key moves on and on; every other key counts once.
        const bool arrow = key == KeyCode::Left || key == KeyCode::Right || key == KeyCode::Up ||
                           key == KeyCode::Down;
        // Holding Left gives many presses and one release, holding Return one of each, so
        // listeners must not count on a release between two arrow presses.
        if (event.key.repeat != 0 && !(arrow && event.type == SDL_KEYDOWN)) {
            return WindowEvent::None;
        }
        if (key == KeyCode::None) {
            return WindowEvent::None;
        }
        if (event.type == SDL_KEYDOWN) {
            dispatcher.injectKeyPressed(key);
        } else {
            dispatcher.injectKeyReleased(key);
        }
        return WindowEvent::None;
    }
    default:
        return WindowEvent::None;
    }
}

} // namespace eng
