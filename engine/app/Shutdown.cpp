/*
 * Puts the end of a run in order: the constructor flushes the settings, reports a failure and only
 * then tells the exit watchdog, after which the caller runs its steps one by one, each timed
 * against the same start.
 */
#include "engine/app/Shutdown.h"

#include "engine/app/ExitWatchdog.h"
#include "engine/app/UserSettings.h"
#include "engine/base/Log.h"
#include "engine/storage/SettingsStore.h"

#include <string>

namespace eng {

namespace {

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

} // namespace

Shutdown::Shutdown(int status) : status_(status), started_(Clock::now()) {
    const bool saved = UserSettings::flushIfOpen();
    log::debug("shutdown: saved data flushed in %.2f ms%s", millisecondsSince(started_),
               saved ? "" : " (the flush failed)");
    // Only an open store can report a failed flush, so get() below returns that store and does not
    // open one.
    if (!saved) {
        // The player was told when saving began to fail; what is lost now is said at the end.
        const std::string why(describeProblem(UserSettings::get().health().problem));
        log::warning("quitting with progress that could not be saved (%s)", why.c_str());
    }
    // After the flush, so that time spent saving is not taken from the shutdown limit.
    exit_watchdog::shutdownStarted(status);
}

void Shutdown::step(const char* what, const std::function<void()>& run) {
    const Clock::time_point start = Clock::now();
    run();
    log::debug("shutdown: %s in %.2f ms (%.2f ms since the flush began)", what,
               millisecondsSince(start), millisecondsSince(started_));
}

} // namespace eng
