#include "engine/sound/SoundLibraryMessages.h"

#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <dlfcn.h>
#include <mutex>

namespace eng {

namespace {

// ALSA's types, without its headers: SDL loads the library itself when it probes for ALSA.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error,
                                  const char* format, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

void toLog(const char* file, int line, const char* function, int, const char* format, ...) {
    if (!log::enabled(log::Level::Debug)) {
        return;
    }
    char message[512];
    std::va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    log::debug("ALSA %s:%d (%s): %s", file, line, function, message);
}

} // namespace

void routeSoundLibraryMessages() {
    static std::once_flag routed;
    std::call_once(routed, [] {
        // Kept loaded for the life of the process, so the handler stays set whenever SDL
        // loads and unloads the library.
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
        if (alsa == nullptr) {
            return;
        }
        auto set = reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
        if (set != nullptr) {
            set(toLog);
        }
    });
}

} // namespace eng
