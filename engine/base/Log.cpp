/*
 * Sends the program's messages through SDL's log and prints them, with SDL's own, as lines on
 * stderr. The four printf-style functions pass their arguments to emit, SDL drops what is below
 * the priority set by configure, and writeLine formats the rest using the shared settings.
 */
#include "engine/base/Log.h"

#include <SDL.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>

namespace eng::log {

namespace {

struct Settings {
    // The name the program was started by, until it gives its own.
    std::string program = program_invocation_short_name;
    Level level = Level::Warning;
};

Settings& settings() {
    // Never destroyed: messages may still come while static objects are torn down at exit.
    static auto* instance = new Settings();
    return *instance;
}

// Debug maps to VERBOSE, SDL's lowest priority, so choosing it also lets SDL's own verbose and
// debug messages through.
SDL_LogPriority toSdl(Level level) {
    switch (level) {
    case Level::Error:
        return SDL_LOG_PRIORITY_ERROR;
    case Level::Warning:
        return SDL_LOG_PRIORITY_WARN;
    case Level::Info:
        return SDL_LOG_PRIORITY_INFO;
    case Level::Debug:
        break;
    }
    return SDL_LOG_PRIORITY_VERBOSE;
}

const char* levelName(SDL_LogPriority priority) {
    switch (priority) {
    case SDL_LOG_PRIORITY_VERBOSE:
    case SDL_LOG_PRIORITY_DEBUG:
        return "debug";
    case SDL_LOG_PRIORITY_INFO:
        return "info";
    case SDL_LOG_PRIORITY_WARN:
        return "warning";
    // Takes in SDL's critical priority as well as error.
    default:
        return "error";
    }
}

void writeLine(void*, int, SDL_LogPriority priority, const char* message) {
    std::fprintf(stderr, "%s: %s: %s\n", settings().program.c_str(), levelName(priority), message);
}

void emit(Level level, const char* format, std::va_list args) {
    SDL_LogMessageV(SDL_LOG_CATEGORY_APPLICATION, toSdl(level), format, args);
}

} // namespace

void configure(const std::string& program, Level level) {
    settings().program = program;
    settings().level = level;
    // Applies to every SDL category, not just the application one that emit uses. The filtering
    // happens in SDL, so emit does not ask enabled().
    SDL_LogSetAllPriority(toSdl(level));
    SDL_LogSetOutputFunction(writeLine, nullptr);
}

Level level() {
    return settings().level;
}

bool enabled(Level wanted) {
    // Relies on the enumerators running from Error (0) to Debug (3): at Warning (1), Error passes
    // and Info (2) does not.
    return static_cast<int>(wanted) <= static_cast<int>(settings().level);
}

const std::string& programName() {
    return settings().program;
}

void error(const char* format, ...) {
    std::va_list args;
    // va_start and va_end must stay in the same function, so emit receives the list already
    // started.
    va_start(args, format);
    emit(Level::Error, format, args);
    va_end(args);
}

void warning(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    emit(Level::Warning, format, args);
    va_end(args);
}

void info(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    emit(Level::Info, format, args);
    va_end(args);
}

void debug(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    emit(Level::Debug, format, args);
    va_end(args);
}

} // namespace eng::log
