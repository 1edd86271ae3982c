#pragma once

namespace eng::exit_watchdog {

// The process ends once it is asked to, whatever a library does meanwhile.
//
// A thread of its own keeps two deadlines and, when one passes, writes one line on stderr and
// ends the process with _exit:
//  - after a quit signal (SIGTERM, SIGINT, SIGHUP), the main loop has kSaveLimitSeconds to
//    notice it, flush the saved data and call shutdownStarted(); a loop stuck past that ends
//    with status 0 when no store holds unsaved values (the usual case: every drop is flushed
//    at once), else 1;
//  - after shutdownStarted(), the rest of the shutdown (scenes, renderer, window, audio, static
//    destructors) has kShutdownLimitSeconds.
// A second quit signal ends the process at once. The store commits every save as one
// transaction, so cutting a step short loses nothing saved: at most the uncommitted rest that
// a crash would lose too.
inline constexpr double kSaveLimitSeconds = 0.6;
inline constexpr double kShutdownLimitSeconds = 0.5;

// Takes over the three quit signals (and keeps SDL from installing its own handlers, so call
// it before SDL starts) and starts the thread. Later calls do nothing.
void install();

// The quit signal received, or 0.
int quitSignal();

// The saved data is flushed and the shutdown begins: from now on the process ends with
// `status` within the shutdown limit at the latest. Starts the thread if install() did not.
void shutdownStarted(int status);

} // namespace eng::exit_watchdog
