/*
 * Bounds how long the process may take to end. The signal handler and shutdownStarted() each write
 * one byte into a pipe; a detached thread sleeps in poll() on its other end, turns a byte into a
 * deadline and calls _exit once that deadline has passed. The first signal, the exit status and
 * the shutdown flag are atomics in one shared State, stored before the byte goes out, so the
 * thread finds them set when it wakes. Whichever of install() and shutdownStarted() runs first
 * starts the thread.
 */
#include "engine/app/ExitWatchdog.h"

#include "engine/base/Log.h"
#include "engine/storage/SettingsStore.h"

#include <SDL.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <optional>
#include <poll.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace eng::exit_watchdog {

namespace {

using Clock = std::chrono::steady_clock;

constexpr char kSignalByte = 'S';
constexpr char kShutdownByte = 'F';
constexpr int kQuitSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Never destroyed: the thread uses it until the very end of the process, static destructors
// included.
struct State {
    // Read end, then write end. Both stay -1 when pipe() fails; no thread runs then, and writing a
    // byte has no effect.
    int pipe[2] = {-1, -1};
    // 0 until the first quit signal, then that signal's number for good.
    std::atomic<int> signal{0};
    std::atomic<int> status{1};
    std::atomic<bool> shutdownStarted{false};
    // Held while the thread wakes the main loop, and by shutdownStarted(): no event is pushed
    // once SDL may be shutting down.
    std::mutex wakeMutex;
    std::once_flag threadStarted;
    // Written by the signal handler, which cannot format.
    std::string repeatedLine;
};

// install() comes through here before it sets a handler, so the handler finds the State built and
// never allocates.
State& state() {
    static auto* instance = new State();
    return *instance;
}

// write(2) only: usable from a signal handler and while other threads are stuck anywhere.
void writeLine(const std::string& line) {
    std::size_t done = 0;
    while (done < line.size()) {
        const ssize_t n = ::write(STDERR_FILENO, line.data() + done, line.size() - done);
        // An interrupted write is tried again with nothing added to done; any other failure gives
        // the line up.
        if (n <= 0 && errno != EINTR) {
            return;
        }
        done += n > 0 ? static_cast<std::size_t>(n) : 0;
    }
}

const char* signalName(int number) {
    switch (number) {
    case SIGTERM:
        return "SIGTERM";
    case SIGINT:
        return "SIGINT";
    case SIGHUP:
        return "SIGHUP";
    default:
        return "a signal";
    }
}

// Runs in signal context, so it keeps to lock-free work, write(2) and _exit; the waking of SDL is
// left to the thread.
void onQuitSignal(int number) {
    State& s = state();
    int none = 0;
    // Succeeds only while the stored number is 0. The second signal need not be the same one:
    // SIGINT and then SIGTERM is a repeat too.
    if (!s.signal.compare_exchange_strong(none, number)) {
        // Asked twice: no more waiting.
        (void)!::write(STDERR_FILENO, s.repeatedLine.data(), s.repeatedLine.size());
        // Before the shutdown began the flush may not have happened, hence 1. The flag is set
        // after the status, so once it reads true the status is the caller's.
        _exit(s.shutdownStarted.load() ? s.status.load() : 1);
    }
    const char byte = kSignalByte;
    (void)!::write(s.pipe[1], &byte, 1);
}

void wakeMainLoop() {
    State& s = state();
    // Held across the push as well, so shutdownStarted() cannot return while an event is being
    // pushed.
    const std::lock_guard<std::mutex> lock(s.wakeMutex);
    if (s.shutdownStarted.load() || SDL_WasInit(SDL_INIT_EVENTS) == 0) {
        return;
    }
    // A queued quit event ends the main loop's wait for events early, so an idle loop gets to
    // check quitSignal() without sitting out its wait.
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

[[noreturn]] void endNow(const std::string& why, int status) {
    writeLine(log::programName() + ": " + why + "; ending now\n");
    _exit(status);
}

// The thread's body. A signal sets the deadline only when there is none, while the first shutdown
// byte replaces whatever is there. With a signal at 0.0 s the deadline is 0.6 s; shutdownStarted()
// at 0.2 s moves it to 0.7 s.
void watch() {
    State& s = state();
    std::optional<Clock::time_point> deadline;
    bool inShutdown = false;
    for (;;) {
        // Without a deadline poll() waits for a byte forever.
        int timeoutMs = -1;
        if (deadline) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now());
            // Never negative, since that would mean an endless wait. Fractions of a millisecond
            // are cut off, so poll() may return just too early; the loop then polls with 0 until
            // the deadline has passed.
            timeoutMs = static_cast<int>(std::max<long long>(0, left.count()));
        }
        pollfd wait{s.pipe[0], POLLIN, 0};
        const int ready = ::poll(&wait, 1, timeoutMs);
        if (ready > 0) {
            char bytes[16];
            const ssize_t n = ::read(s.pipe[0], bytes, sizeof bytes);
            for (ssize_t i = 0; i < n; ++i) {
                if (bytes[i] == kShutdownByte && !inShutdown) {
                    inShutdown = true;
                    deadline =
                        Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(kShutdownLimitSeconds));
                } else if (bytes[i] == kSignalByte && !deadline) {
                    deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                  std::chrono::duration<double>(kSaveLimitSeconds));
                    wakeMainLoop();
                }
            }
        }
        // Tested after the bytes are read, so a shutdown byte already in the pipe still replaces
        // an expired save deadline.
        if (deadline && Clock::now() >= *deadline) {
            char limit[32];
            if (inShutdown) {
                std::snprintf(limit, sizeof limit, "%.1f s", kShutdownLimitSeconds);
                endNow(std::string("the shutdown took longer than ") + limit +
                           " (a window system or audio device that does not answer)",
                       s.status.load());
            }
            // The main loop is stuck (in a window system that does not answer, say). Every
            // drop and every switch is flushed as it happens, so usually nothing waits: then
            // the game has saved, and it ends as a normal quit does.
            std::snprintf(limit, sizeof limit, "%.1f s", kSaveLimitSeconds);
            const bool unsaved = SettingsStore::anyUnsavedValues();
            endNow(std::string(signalName(s.signal.load())) + " received, but the game did not " +
                       "reach its shutdown within " + limit +
                       (unsaved ? " and some changes are not saved yet" : "; everything is saved"),
                   unsaved ? 1 : 0);
        }
    }
}

void startThread() {
    State& s = state();
    std::call_once(s.threadStarted, [&s] {
        // The pipe must exist before the thread that polls it. A failed attempt is not repeated,
        // as call_once counts it as done.
        if (::pipe(s.pipe) != 0) {
            return;
        }
        std::thread(watch).detach();
    });
}

} // namespace

void install() {
    startThread();
    static std::once_flag handlersInstalled;
    std::call_once(handlersInstalled, [] {
        // Built before the first sigaction(), so the handler never sees a half-written string.
        state().repeatedLine = log::programName() + ": quit signal repeated; ending at once\n";
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        struct sigaction action {};
        action.sa_handler = onQuitSignal;
        sigemptyset(&action.sa_mask);
        // Restartable system calls that a signal interrupts carry on instead of failing with
        // EINTR.
        action.sa_flags = SA_RESTART;
        for (const int number : kQuitSignals) {
            sigaction(number, &action, nullptr);
        }
    });
}

int quitSignal() {
    return state().signal.load();
}

void shutdownStarted(int status) {
    startThread();
    State& s = state();
    s.status.store(status);
    {
        // Waits for a push in progress; after this block wakeMainLoop() pushes nothing more, and
        // the caller may take SDL down.
        const std::lock_guard<std::mutex> lock(s.wakeMutex);
        s.shutdownStarted.store(true);
    }
    const char byte = kShutdownByte;
    (void)!::write(s.pipe[1], &byte, 1);
}

} // namespace eng::exit_watchdog
