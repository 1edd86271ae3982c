// brovik: the game in a window, and the command-line tools around it.
#include "tools/brovik/CommandLine.h"

#include "engine/base/Log.h"

#include <iostream>
#include <unistd.h>

int main(int argc, char** argv) {
    const CommandLineResult parsed = parseCommandLine(argc, argv, std::cout, std::cerr);
    if (!parsed.invocation) {
        return parsed.status;
    }
    const Invocation& run = *parsed.invocation;
    eng::log::configure("brovik", run.verbose ? eng::log::Level::Debug : eng::log::Level::Warning);
    switch (run.command) {
    case Invocation::Command::Replay:
        return runReplay(run.replay, std::cin, std::cout, std::cerr);
    case Invocation::Command::Sim:
        return runSimCommand(run.sim, std::cout, std::cerr, isatty(STDERR_FILENO) == 1);
    case Invocation::Command::Play:
        break;
    }
    return runPlay(run.play);
}
