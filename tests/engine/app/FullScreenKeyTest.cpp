/*
 * Tests which key events switch full screen and which reach the game. The fullScreenKey function
 * judges one event by itself: Press switches, Release is taken without switching, and None belongs
 * to the game. FullScreenKeys adds memory across events, so the key that made the switch stays
 * with the window until it is let go, whatever the modifiers are by then.
 */
#include "engine/app/FullScreenKey.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace eng {
namespace {

// The event starts zeroed, so fields not set here hold no garbage. A repeat of 0 marks a fresh
// press, and anything above it a key being held.
SDL_Event keyEvent(Uint32 type, SDL_Keycode key, Uint16 mod, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    event.key.keysym.mod = mod;
    event.key.repeat = repeat;
    return event;
}

// F11 works with or without Shift, while either Enter key needs an Alt key, left or right; Ctrl
// doesn't count. A repeat of a held F11 gives Release and not Press, so holding the key switches
// once and does not flicker between modes.
TEST(FullScreenKey, F11AndAltEnterSwitchOtherKeysGoToTheGame) {
    const struct {
        const char* name;
        SDL_Event event;
        FullScreenKey expected;
    } cases[] = {
        {"F11", keyEvent(SDL_KEYDOWN, SDLK_F11, KMOD_NONE), FullScreenKey::Press},
        {"F11 with Shift", keyEvent(SDL_KEYDOWN, SDLK_F11, KMOD_LSHIFT), FullScreenKey::Press},
        {"Alt+Enter", keyEvent(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT), FullScreenKey::Press},
        {"AltGr+keypad Enter", keyEvent(SDL_KEYDOWN, SDLK_KP_ENTER, KMOD_RALT),
         FullScreenKey::Press},
        {"F11 held: repeats", keyEvent(SDL_KEYDOWN, SDLK_F11, KMOD_NONE, 1),
         FullScreenKey::Release},
        {"F11 released", keyEvent(SDL_KEYUP, SDLK_F11, KMOD_NONE), FullScreenKey::Release},
        {"Enter alone", keyEvent(SDL_KEYDOWN, SDLK_RETURN, KMOD_NONE), FullScreenKey::None},
        {"Ctrl+Enter", keyEvent(SDL_KEYDOWN, SDLK_RETURN, KMOD_LCTRL), FullScreenKey::None},
        {"Escape (the back key)", keyEvent(SDL_KEYUP, SDLK_ESCAPE, KMOD_NONE), FullScreenKey::None},
        {"F10", keyEvent(SDL_KEYDOWN, SDLK_F10, KMOD_NONE), FullScreenKey::None},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fullScreenKey(c.event), c.expected) << c.name;
    }
    // An event that isn't a key has no valid key fields, so its type must decide before they are
    // read.
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    EXPECT_EQ(fullScreenKey(click), FullScreenKey::None);
}

} // namespace
} // namespace eng

namespace eng {
namespace {

// What the game hears of a sequence of key events, in order: the keys the window did not take.
TEST(FullScreenKeys, AKeyThatSwitchedIsTheWindowsUntilItIsReleased) {
    // The list toGame has one entry per event, in the same order, and true means the game gets
    // that event. Judged alone, an Enter without Alt is the game's, so these cases depend on what
    // came before.
    const struct {
        const char* name;
        std::vector<SDL_Event> events;
        std::vector<bool> toGame;
    } cases[] = {
        {"Alt+Enter, Alt let go first: Enter's release is the window's too",
         {keyEvent(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT), keyEvent(SDL_KEYUP, SDLK_RETURN, 0)},
         {false, false}},
        {"Alt+Enter held: its repeats without Alt stay the window's",
         {keyEvent(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT), keyEvent(SDL_KEYDOWN, SDLK_RETURN, 0, 1),
          keyEvent(SDL_KEYUP, SDLK_RETURN, 0)},
         {false, false, false}},
        {"after the switch, a plain Enter is the game's again",
         {keyEvent(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT), keyEvent(SDL_KEYUP, SDLK_RETURN, 0),
          keyEvent(SDL_KEYDOWN, SDLK_RETURN, 0), keyEvent(SDL_KEYUP, SDLK_RETURN, 0)},
         {false, false, true, true}},
        {"keypad Enter with AltGr, released alone",
         {keyEvent(SDL_KEYDOWN, SDLK_KP_ENTER, KMOD_RALT), keyEvent(SDL_KEYUP, SDLK_KP_ENTER, 0)},
         {false, false}},
        {"F11 and Escape",
         {keyEvent(SDL_KEYDOWN, SDLK_F11, 0), keyEvent(SDL_KEYUP, SDLK_ESCAPE, 0)},
         {false, true}},
    };
    for (const auto& c : cases) {
        // A new object for each case, since a key still held at the end of one, as F11 is in the
        // last, would affect the next.
        FullScreenKeys keys;
        std::vector<bool> heard;
        for (const SDL_Event& e : c.events) {
            // Each event is passed to take exactly once, because the call also updates what is
            // remembered.
            heard.push_back(keys.take(e) == FullScreenKey::None);
        }
        EXPECT_EQ(heard, c.toGame) << c.name;
    }
}

} // namespace
} // namespace eng
