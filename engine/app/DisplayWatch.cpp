/*
 * On X11, installs a handler for a lost display connection that saves the user settings, writes
 * one line to stderr and ends the process with status 1. Call it once SDL's video is up, since it
 * asks SDL for the current driver; with another driver it does nothing.
 */
#include "engine/app/DisplayWatch.h"

#include "engine/app/UserSettings.h"
#include "engine/base/Log.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <unistd.h>

namespace eng {

namespace {

// Xlib's types, without its headers: SDL loads the library itself.
struct XDisplayHandle;
using IoErrorHandler = int (*)(XDisplayHandle*);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);

int onConnectionLost(XDisplayHandle*) {
    // Saved first, so that the message can report the result.
    const bool saved = UserSettings::flushIfOpen();
    const char* display = std::getenv("DISPLAY");
    const std::string line = log::programName() + ": lost the connection to the display" +
                             (display != nullptr ? std::string(" ") + display : std::string()) +
                             (saved ? "; progress saved" : "; progress could not be saved") +
                             ", quitting\n";
    (void)!::write(STDERR_FILENO, line.data(), line.size());
    // Xlib would exit by itself if this handler returned. _exit skips atexit handlers and static
    // destructors, which could still use the dead connection.
    _exit(1);
}

} // namespace

void watchDisplayConnection() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "x11") != 0) {
        return;
    }
    // The library SDL loaded; the handle is kept for the life of the process.
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    // RTLD_NOLOAD gives null when the library is not already loaded.
    if (xlib == nullptr) {
        log::debug("display watch: libX11 not loaded, nothing to watch");
        return;
    }
    auto set = reinterpret_cast<SetIoErrorHandler>(dlsym(xlib, "XSetIOErrorHandler"));
    if (set == nullptr) {
        return;
    }
    set(onConnectionLost);
}

} // namespace eng
