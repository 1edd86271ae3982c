#include "engine/app/FullScreenKey.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace eng {
namespace {

SDL_Event keyEvent(Uint32 type, SDL_Keycode key, Uint16 mod, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    event.key.keysym.mod = mod;
    event.key.repeat = repeat;
    return event;
}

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
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    EXPECT_EQ(fullScreenKey(click), FullScreenKey::None);
}

} // namespace
} // namespace eng
