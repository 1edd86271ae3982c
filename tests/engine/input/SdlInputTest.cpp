/*
 * Builds raw SDL events by hand, runs them through the input translator and checks what comes out
 * on the far side. Touches and key releases travel through the dispatcher to two recording
 * listeners, while window changes come back as the return value. One translator serves a whole
 * test, so what it remembers, such as a held button, finger ids or a minimised window, carries
 * over from one event to the next. The order in which a test feeds its events is therefore part of
 * what it checks.
 */
#include "engine/input/SdlInput.h"

#include "engine/director/View.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/KeyboardListener.h"
#include "engine/input/TouchListener.h"
#include "engine/scene/SceneTestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace eng {
namespace {

using test::expectNear;

class SdlInputTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A 1080 x 2160 window: 1.5 pixels per unit, visible height 1440.
        view = std::make_unique<View>(Size(1080, 2160));
        // Fitting the width fixes the scale at 1080 / 720 = 1.5. The height then becomes 2160 /
        // 1.5 = 1440 units, more than the 1280 asked for, and the expected y values below count
        // from that.
        view->setDesignResolutionSize(720, 1280, ResolutionPolicy::FitWidth);
        auto listener = TouchListener::create();
        listener->onTouchBegan = [this](const Touch& t) {
            touches.push_back({"began", t.getId(), t.getLocation()});
            return true;
        };
        listener->onTouchMoved = [this](const Touch& t) {
            touches.push_back({"moved", t.getId(), t.getLocation()});
        };
        listener->onTouchEnded = [this](const Touch& t) {
            touches.push_back({"ended", t.getId(), t.getLocation()});
        };
        scene->addEventListener(listener);
        auto keyboard = KeyboardListener::create();
        keyboard->onKeyReleased = [this](KeyCode key) { keys.push_back(key); };
        scene->addEventListener(keyboard);
    }

    SdlInput::WindowEvent feed(const SDL_Event& event) {
        return input.handle(event, *view, dispatcher());
    }

    // Mouse positions are window pixels with y running down. `which` is the mouse's id; the
    // default 0 stands for an ordinary mouse, and SDL_TOUCH_MOUSEID marks events that SDL derives
    // from a touch.
    static SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    // Unlike the mouse, SDL gives finger positions as fractions of the window from 0 to 1, so
    // (0.5, 0.5) is its centre whatever its size.
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event key(Uint32 type, SDL_Keycode sym) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        return e;
    }
    static SDL_Event window(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = id;
        return e;
    }

    struct Seen {
        std::string phase;
        int id;
        Vec2 location;
    };
    std::unique_ptr<View> view;
    SdlInput input;
    std::vector<Seen> touches;
    std::vector<KeyCode> keys;
};

TEST_F(SdlInputTest, LeftMouseButtonIsTouchZeroInDesignUnits) {
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, 540, 1080));
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 0;
    motion.motion.y = 0;
    feed(motion);
    feed(mouseButton(SDL_MOUSEBUTTONUP, 1080, 2160));
    feed(motion); // button up: a plain hover is no touch
    ASSERT_EQ(touches.size(), 3u);
    EXPECT_EQ(touches[0].phase, "began");
    EXPECT_EQ(touches[0].id, 0);
    // Pixels are divided by 1.5 and y is turned to run up from the bottom: x = 540 / 1.5 = 360, y
    // = 1440 - 1080 / 1.5 = 720. In the same way the window's top left corner becomes (0, 1440)
    // and its bottom right corner (720, 0).
    expectNear(touches[0].location, {360, 720});
    expectNear(touches[1].location, {0, 1440});
    EXPECT_EQ(touches[2].phase, "ended");
    expectNear(touches[2].location, {720, 0});
}

TEST_F(SdlInputTest, MouseEventsMadeUpFromTouchesAreIgnored) {
    // A finger already arrives as a finger event. Taking the derived mouse event as well would
    // report one tap as two touches.
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID));
    feed(mouseButton(SDL_MOUSEBUTTONUP, 10, 10, SDL_TOUCH_MOUSEID));
    EXPECT_TRUE(touches.empty());
}

TEST_F(SdlInputTest, FingersAreFurtherTouchIds) {
    // SDL's finger ids are arbitrary numbers, so they are mapped to the lowest free touch id,
    // starting at 1 because 0 belongs to the mouse. Here 9001 becomes 1 and 42 becomes 2; lifting
    // 9001 frees 1 for finger 7 while 42 still holds 2.
    feed(finger(SDL_FINGERDOWN, 9001, 0.5f, 0.5f));
    feed(finger(SDL_FINGERDOWN, 42, 0.0f, 1.0f));
    feed(finger(SDL_FINGERMOTION, 9001, 0.25f, 0.5f));
    feed(finger(SDL_FINGERUP, 9001, 0.25f, 0.5f));
    feed(finger(SDL_FINGERDOWN, 7, 1.0f, 0.0f)); // takes the freed id
    ASSERT_EQ(touches.size(), 5u);
    EXPECT_EQ(touches[0].id, 1);
    expectNear(touches[0].location, {360, 720});
    EXPECT_EQ(touches[1].id, 2);
    expectNear(touches[1].location, {0, 0});
    EXPECT_EQ(touches[2].phase, "moved");
    EXPECT_EQ(touches[2].id, 1);
    // 0.25 of 1080 pixels is 270, and 270 / 1.5 = 180 units.
    expectNear(touches[2].location, {180, 720});
    EXPECT_EQ(touches[3].phase, "ended");
    EXPECT_EQ(touches[4].id, 1);
    expectNear(touches[4].location, {720, 1440});
}

TEST_F(SdlInputTest, BackAndEditingKeys) {
    for (const SDL_Keycode sym : {SDLK_ESCAPE, SDLK_AC_BACK, SDLK_BACKSPACE, SDLK_RETURN,
                                  SDLK_KP_ENTER, SDLK_F13, SDLK_q, SDLK_7}) {
        feed(key(SDL_KEYUP, sym));
    }
    // Eight keys go in and seven come out: F13 has no key code here and is dropped. The system
    // back key arrives as Escape and the keypad's Enter as Return, so handlers need not know about
    // either.
    EXPECT_EQ(keys,
              (std::vector<KeyCode>{KeyCode::Escape, KeyCode::Escape, KeyCode::Backspace,
                                    KeyCode::Return, KeyCode::Return, KeyCode::Q, KeyCode::Num7}));
    SDL_Event repeat = key(SDL_KEYUP, SDLK_ESCAPE);
    // A key event flagged as a repeat adds nothing, so the count stays at the seven keys from
    // above.
    repeat.key.repeat = 1;
    feed(repeat);
    EXPECT_EQ(keys.size(), 7u);
}

// "?" is Shift and "/": its release is "?" whichever of the two is let go of first; "/" alone
// is no key of the game.
TEST_F(SdlInputTest, QuestionMarkIsShiftAndSlashReleasedInEitherOrder) {
    // The modifier state is set by hand because SDL sends it along with each key event; no
    // separate Shift event is fed.
    const auto slash = [](Uint32 type, Uint16 mod) {
        SDL_Event e = key(type, SDLK_SLASH);
        e.key.keysym.mod = mod;
        return e;
    };
    // The Shift state at the press decides, not the one at the release. With Shift down and then
    // none at the release there is still a question mark; with Shift only at the release there is
    // nothing.
    const struct {
        const char* what;
        Uint16 downMod;
        Uint16 upMod;
        std::vector<KeyCode> released;
    } cases[] = {
        {"Shift let go of last", KMOD_LSHIFT, KMOD_LSHIFT, {KeyCode::Question}},
        {"Shift let go of first", KMOD_RSHIFT, KMOD_NONE, {KeyCode::Question}},
        {"no Shift", KMOD_NONE, KMOD_NONE, {}},
        {"Shift only at the release", KMOD_NONE, KMOD_LSHIFT, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the record is cleared; the translator is shared by all the cases. A slash still
        // remembered from an earlier case would show up as an extra question mark in "no Shift".
        keys.clear();
        feed(slash(SDL_KEYDOWN, c.downMod));
        feed(slash(SDL_KEYUP, c.upMod));
        EXPECT_EQ(keys, c.released);
    }
}

TEST_F(SdlInputTest, MinimiseAndRestoreAreBackgroundAndForeground) {
    using WindowEvent = SdlInput::WindowEvent;
    // SDL also reports a restore when a maximised window returns to its normal size, so it counts
    // as coming to the foreground only after a minimise.
    EXPECT_EQ(feed(window(SDL_WINDOWEVENT_RESTORED)), WindowEvent::None); // was not minimised
    EXPECT_EQ(feed(window(SDL_WINDOWEVENT_MINIMIZED)), WindowEvent::EnteredBackground);
    EXPECT_EQ(feed(window(SDL_WINDOWEVENT_RESTORED)), WindowEvent::EnteredForeground);
    EXPECT_EQ(feed(window(SDL_WINDOWEVENT_SIZE_CHANGED)), WindowEvent::Resized);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(feed(quit), WindowEvent::Quit);
}

} // namespace
} // namespace eng
