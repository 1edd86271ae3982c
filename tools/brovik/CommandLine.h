#pragma once

#include "tools/brovik/play/Play.h"
#include "tools/brovik/replay/Replay.h"
#include "tools/brovik/sim/SimCommand.h"

#include <iosfwd>
#include <optional>

// What `brovik` was asked to do.
struct Invocation {
    enum class Command { Play, Replay, Sim };
    Command command = Command::Play;
    PlayOptions play;
    ReplayOptions replay;
    // Checked by runSimCommand itself.
    SimCommandLine sim;
    bool verbose = false;
};

// The outcome of reading the command line: what to run, or the status to end with at once
// (0 after --help, 2 after a usage error).
struct CommandLineResult {
    std::optional<Invocation> invocation;
    int status = 0;
};

// Reads `brovik [OPTIONS] [play|replay|sim] [OPTIONS]`. The options that play and replay both
// take (--data-dir, --size, --verbose) are honoured before or after the sub-command; an option
// of one sub-command given to another is refused (sim takes only --verbose of them). Every usage
// error is one line on `err` naming the allowed values or range, and status 2; help goes to `out`.
// Each sub-command wires itself the same way: add<Name>Command puts it and its options on the
// program's command line, check<Name>Command turns what was typed into what to run.
CommandLineResult parseCommandLine(int argc, const char* const* argv, std::ostream& out,
                                   std::ostream& err);
