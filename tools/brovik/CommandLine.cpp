/*
 * Turns the program's arguments into an Invocation, or into an exit status when there is nothing
 * to run. parseCommandLine builds the CLI11 commands with their options tied to local structs,
 * parses into them, and lets the check function of the chosen command turn the raw values into run
 * options. Help, version and errors leave that path as exceptions, which the catch clauses turn
 * into text and a status.
 */
#include "tools/brovik/CommandLine.h"

#include "tools/brovik/common/OptionValue.h"
#include "tools/brovik/common/SharedOptions.h"
#include "tools/brovik/play/PlayCommandLine.h"
#include "tools/brovik/replay/ReplayCommandLine.h"

#include <CLI/CLI.hpp>

#include <ostream>
#include <string>

namespace {

// The first line of a CLI11 message, quoted values shortened.
std::string oneLine(const std::string& message) {
    const std::string first = message.substr(0, message.find('\n'));
    // A line of 250 characters comes out as 203: the first 200 and the three dots.
    return first.size() > 200 ? first.substr(0, 200) + "..." : first;
}

// The command being read when an error came: "brovik", "brovik sim", "brovik sim merge".
std::string commandBeingRead(const CLI::App& program) {
    std::string name = program.get_name();
    for (const CLI::App* app = &program;;) {
        // Without an argument this lists the sub-commands that were typed, not those that exist,
        // so the walk ends at the innermost one. For "brovik sim merge" the name grows from
        // "brovik" to "brovik sim" to "brovik sim merge".
        const auto inner = app->get_subcommands();
        if (inner.empty()) {
            return name;
        }
        app = inner.front();
        name += " " + app->get_name();
    }
}

} // namespace

// The keys of the desktop game, for --help (the README lists the same).
constexpr const char* kKeysHelp =
    "Keys in the window:\n"
    "  menu          1 or C classic, 2 or B bomb, L leaderboards, Escape quit (Escape: no,\n"
    "                Enter: yes)\n"
    "  game          1, 2, 3 pick that piece (Tab: the next), arrows move it, Enter or Space\n"
    "                drop it, Escape put it back; with none held Escape pauses; H hint;\n"
    "                F1 or ? the key list (the game waits; Escape, F1 or ? close it)\n"
    "  pause         Escape, Enter or Space resume, R restart, M home\n"
    "  results       R restart, L leaderboards, Escape home\n"
    "  leaderboards  Escape, Enter or Space close\n"
    "  window        F11 or Alt+Enter full screen\n"
    "The mouse drags pieces as a finger does; its piece sits over the pointer.";

CommandLineResult parseCommandLine(int argc, const char* const* argv, std::ostream& out,
                                   std::ostream& err) {
    CLI::App cli{"Brovik, a block puzzle game", "brovik"};
    cli.require_subcommand(0, 1);
    cli.footer(kKeysHelp);
    cli.set_version_flag("--version", std::string("brovik ") + BROVIK_VERSION,
                         "print the version and exit");

    // The options write into these objects during the parse, so they have to stay in place until
    // parsing and checking are done.
    Invocation invocation;
    SharedOptions shared;
    PlayCommandLine play;
    ReplayCommandLine replay;
    addSharedOptions(cli, shared);
    addPlayCommand(cli, play);
    const CLI::App* replayCmd = addReplayCommand(cli, replay);
    const CLI::App* simCmd = addSimCommand(cli, invocation.sim);

    CommandLineResult result;
    try {
        cli.parse(argc, argv);
        invocation.verbose = shared.verbose;
        if (simCmd->parsed()) {
            invocation.command = Invocation::Command::Sim;
            invocation.sim = checkSimCommand(invocation.sim, shared);
        } else if (replayCmd->parsed()) {
            invocation.command = Invocation::Command::Replay;
            invocation.replay = checkReplayCommand(replay, shared);
        } else {
            // Reached for "play" and for no sub-command at all; `command` keeps its default, Play.
            invocation.play = checkPlayCommand(play, shared);
        }
        // An exception from parsing or checking skips this, so the result then carries only a
        // status.
        result.invocation = invocation;
    } catch (const CLI::CallForHelp& help) {
        // In CLI11 help and version are ParseErrors too, so their clauses have to stand before the
        // general one, which would report them as usage errors with status 2.
        result.status = cli.exit(help, out, err);
    } catch (const CLI::CallForAllHelp& help) {
        result.status = cli.exit(help, out, err);
    } catch (const CLI::CallForVersion& version) {
        result.status = cli.exit(version, out, err);
    } catch (const CLI::ParseError& error) {
        const std::string command = commandBeingRead(cli);
        err << command << ": " << oneLine(error.what()) << " (see " << command << " --help)\n";
        result.status = 2;
    } catch (const UsageError& error) {
        err << "brovik: " << error.what() << "\n";
        result.status = 2;
    }
    return result;
}
