/*
 * Asks the X server whether a live window manager has announced itself, through Xlib functions
 * found at run time. Where the question cannot be put (no window, another video driver, a function
 * not found) the answer is true, which leaves full screen to SDL.
 */
#include "engine/app/WindowManagerCheck.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <X11/Xatom.h>
#include <cstring>
#include <dlfcn.h>

namespace eng {

namespace {

// Xlib's functions, looked up in the library SDL loaded, so the game need not link it.
using InternAtom = Atom (*)(Display*, const char*, Bool);
using GetWindowProperty = int (*)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*,
                                  unsigned long*, unsigned long*, unsigned char**);
using Free = int (*)(void*);
using ErrorHandler = int (*)(Display*, XErrorEvent*);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler);
using Sync = int (*)(Display*, Bool);

// Stands in while windows that may be gone are queried; Xlib's default handler would end the
// process on such an error.
int ignoreError(Display*, XErrorEvent*) {
    return 0;
}

template <typename F>
F xlibFunction(const char* name) {
    // RTLD_NOLOAD gives a handle only if the library is already in the process. The result of the
    // first lookup is kept for each function type, null included.
    static void* const xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    return xlib != nullptr ? reinterpret_cast<F>(dlsym(xlib, name)) : nullptr;
}

} // namespace

bool windowManagerRunning(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL reads this version to know the layout of the struct, so it must be set before the call.
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_X11) {
        return true;
    }
    const auto internAtom = xlibFunction<InternAtom>("XInternAtom");
    const auto getProperty = xlibFunction<GetWindowProperty>("XGetWindowProperty");
    const auto free = xlibFunction<Free>("XFree");
    if (internAtom == nullptr || getProperty == nullptr || free == nullptr) {
        return true;
    }
    Display* display = info.info.x11.display;
    // True means the atom is looked up but not created, so 0 says that no client has ever used the
    // name.
    const Atom check = internAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == 0) {
        return false; // no window manager ever said so on this display
    }
    // A window manager that quit leaves the property behind, naming a window that is gone:
    // it counts only if that window is there and names itself.
    const auto setErrorHandler = xlibFunction<SetErrorHandler>("XSetErrorHandler");
    const auto sync = xlibFunction<Sync>("XSync");
    if (setErrorHandler == nullptr || sync == nullptr) {
        return true;
    }
    // The window that the property on `of` names, or 0 when the property is missing, has another
    // type or cannot be read.
    const auto checkWindow = [&](Window of) -> Window {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        Window named = 0;
        if (getProperty(display, of, check, 0, 1, False, XA_WINDOW, &type, &format, &items, &after,
                        &data) == Success &&
            type == XA_WINDOW && format == 32 && items == 1 && data != nullptr) {
            // Xlib hands out 32-bit items as longs, the size of a Window, even where a long has 64
            // bits.
            named = *reinterpret_cast<const Window*>(data);
        }
        if (data != nullptr) {
            free(data);
        }
        return named;
    };
    // Lets errors from earlier requests reach the handler they belong to before it is replaced.
    sync(display, False);
    const ErrorHandler previous = setErrorHandler(ignoreError);
    const Window named = checkWindow(DefaultRootWindow(display));
    // If the root names window 0x400001, that window must carry the property with 0x400001 too; a
    // stale id yields 0 and fails.
    const bool running = named != 0 && checkWindow(named) == named;
    // Collects any late error while it is still ignored, before the former handler returns.
    sync(display, False);
    setErrorHandler(previous);
    return running;
}

} // namespace eng
