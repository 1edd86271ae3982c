#pragma once

#include <cstdlib>

// What every test program runs with, whether ctest starts it (one test or the whole program)
// or someone runs it by hand: no display, no sound card, UTF-8 text. A variable the caller has
// set is kept, so a run may still ask for another driver. (ctest's properties cannot carry
// more than one variable to the tests it discovers, so the defaults live here.)
inline void setTestEnvironmentDefaults() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("LC_ALL", "C.UTF-8", 0);
}
