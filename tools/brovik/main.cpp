// brovik: the game in a window, and the command-line tools around it.
#include "tools/brovik/CommandLine.h"
#include "tools/brovik/replay/ScriptInput.h"

#include "engine/base/Log.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <iostream>
#include <unistd.h>

namespace {

// A standard stream that was closed gets /dev/null in its place, so that no file opened later
// (the store, the lock) takes its number and receives what is meant for the stream. Output to
// a closed standard output still fails, as it would have.
void guardStandardStreams() {
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        // The lowest free number: this one, as the ones below it are open.
        (void)open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (fd == STDOUT_FILENO) {
            std::cout.setstate(std::ios::badbit);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    guardStandardStreams();
    // A write past the file size limit (ulimit -f) fails with EFBIG, told like a full disk,
    // instead of killing the game in the middle of a save.
    std::signal(SIGXFSZ, SIG_IGN);
    const CommandLineResult parsed = parseCommandLine(argc, argv, std::cout, std::cerr);
    if (!parsed.invocation) {
        return parsed.status;
    }
    const Invocation& run = *parsed.invocation;
    eng::log::configure("brovik", run.verbose ? eng::log::Level::Debug : eng::log::Level::Warning);
    switch (run.command) {
    case Invocation::Command::Replay: {
        ScriptInput script(STDIN_FILENO);
        return runReplay(run.replay, script.stream(), std::cout, std::cerr);
    }
    case Invocation::Command::Sim:
        return runSimCommand(run.sim, std::cout, std::cerr, isatty(STDERR_FILENO) == 1);
    case Invocation::Command::Play:
        break;
    }
    return runPlay(run.play);
}
