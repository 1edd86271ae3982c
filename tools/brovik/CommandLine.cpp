#include "tools/brovik/CommandLine.h"

#include "tools/brovik/common/Excerpt.h"
#include "tools/brovik/common/FrameSize.h"
#include "util/ReadDecimal.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <ostream>
#include <string>

namespace {

constexpr long kMaxFrames = 100'000'000;
constexpr unsigned long long kMaxSeed = 4'294'967'295ULL;
constexpr double kMaxScreenshotAt = 5.0;
// A usage error: the message names the allowed values.
class UsageError : public std::exception {
public:
    explicit UsageError(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

template <typename Number>
Number wholeNumber(const std::string& option, const std::string& text, Number low, Number high) {
    Number value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end || value < low || value > high) {
        throw UsageError(option + " must be a whole number from " + std::to_string(low) + " to " +
                         std::to_string(high) + ", got '" + excerpt(text) + "'");
    }
    return value;
}

double seconds(const std::string& option, const std::string& text, double low, double high) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = readDecimal(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value) ||
        value < low || value > high) {
        throw UsageError(option + " must be a number of seconds from 0 to 5, got '" +
                         excerpt(text) + "'");
    }
    return value;
}

FrameSize frameSize(const std::string& text) {
    const auto size = parseFrameSize(text);
    if (!size) {
        throw UsageError("--size must be WxH with each side a whole number from 1 to " +
                         std::to_string(kMaxFrameSide) + " (e.g. 540x960), got '" + excerpt(text) +
                         "'");
    }
    return *size;
}

// The first line of a CLI11 message, quoted values shortened.
std::string oneLine(const std::string& message) {
    const std::string first = message.substr(0, message.find('\n'));
    return first.size() > 200 ? first.substr(0, 200) + "..." : first;
}

} // namespace

CommandLineResult parseCommandLine(int argc, const char* const* argv, std::ostream& out,
                                   std::ostream& err) {
    CLI::App cli{"Brovik, a block puzzle game", "brovik"};
    cli.require_subcommand(0, 1);

    // Taken as text and checked below, so that every error names what is allowed.
    std::string dataDir;
    std::string size;
    bool verbose = false;
    std::string frames;
    bool headless = false;
    cli.add_option("--data-dir", dataDir, "where the records and settings are kept")
        ->type_name("DIR");
    cli.add_option("--size", size,
                   "window or frame size in pixels (play: 540x960, replay: 1080x1920)")
        ->type_name("WxH");
    cli.add_flag("-v,--verbose", verbose, "say more on stderr: start-up and shutdown steps");
    // `brovik` alone plays: the options of play live on the program itself.
    cli.add_option("--frames", frames, "play: run this many frames, then quit")->type_name("N");
    cli.add_flag("--headless", headless, "play: no visible window (smoke tests)");

    CLI::App* playCmd = cli.add_subcommand("play", "Play the game in a window (the default)");
    playCmd->fallthrough();
    playCmd->footer("Its options (--data-dir, --size, --frames, --headless, --verbose) go before "
                    "or after the sub-command; see brovik --help.");

    std::string mode = "classic";
    std::string seed;
    std::string screenshotAt;
    ReplayOptions replay;
    CLI::App* replayCmd = cli.add_subcommand(
        "replay", "Play the game headless from a script on standard input (drops, taps, the back "
                  "key, waits) and print the state after each command as JSON lines");
    replayCmd->fallthrough();
    replayCmd->footer(std::string(kReplayScriptHelp) +
                      "\nAlso --data-dir DIR, --size WxH (default 1080x1920) and --verbose, "
                      "before or after the sub-command.");
    replayCmd->add_option("--mode", mode, "classic or bomb")->type_name("MODE");
    replayCmd->add_option("--seed", seed, "seed of the random deals (default: the time)")
        ->type_name("N");
    replayCmd
        ->add_option("--screenshot-dir", replay.screenshotDir,
                     "save the screen after the opening and every move as PNG files here")
        ->type_name("DIR");
    replayCmd
        ->add_option("--screenshot-at", screenshotAt,
                     "seconds after each move at which the screenshot is taken (0-5)")
        ->type_name("SECONDS");

    Invocation invocation;
    CLI::App* simCmd = addSimCommand(cli, invocation.sim);
    simCmd->fallthrough();

    CommandLineResult result;
    try {
        cli.parse(argc, argv);
        invocation.verbose = verbose;
        if (simCmd->parsed()) {
            for (const char* notForSim : {"--data-dir", "--size", "--frames", "--headless"}) {
                if (cli.count(notForSim) > 0) {
                    throw UsageError(std::string(notForSim) + " is not an option of sim");
                }
            }
            invocation.command = Invocation::Command::Sim;
        } else if (replayCmd->parsed()) {
            for (const char* playOnly : {"--frames", "--headless"}) {
                if (cli.count(playOnly) > 0) {
                    throw UsageError(std::string(playOnly) +
                                     " is an option of play; replay does not take it");
                }
            }
            if (mode != "classic" && mode != "bomb") {
                throw UsageError("--mode must be classic or bomb, got '" + excerpt(mode) + "'");
            }
            invocation.command = Invocation::Command::Replay;
            replay.mode = mode == "bomb" ? ReplayMode::Bomb : ReplayMode::Classic;
            if (replayCmd->count("--seed") > 0) {
                replay.seed = static_cast<unsigned>(
                    wholeNumber<unsigned long long>("--seed", seed, 0, kMaxSeed));
            }
            if (replayCmd->count("--screenshot-at") > 0) {
                replay.screenshotAt =
                    seconds("--screenshot-at", screenshotAt, 0.0, kMaxScreenshotAt);
            }
            if (cli.count("--size") > 0) {
                const FrameSize frame = frameSize(size);
                replay.frameWidth = frame.width;
                replay.frameHeight = frame.height;
            }
            replay.dataDir = dataDir;
            invocation.replay = replay;
        } else {
            PlayOptions& play = invocation.play;
            if (cli.count("--size") > 0) {
                const FrameSize frame = frameSize(size);
                play.frameWidth = frame.width;
                play.frameHeight = frame.height;
            }
            if (cli.count("--frames") > 0) {
                play.frames = wholeNumber<long>("--frames", frames, 1, kMaxFrames);
            }
            play.headless = headless;
            play.dataDir = dataDir;
        }
        result.invocation = invocation;
    } catch (const CLI::CallForHelp& help) {
        result.status = cli.exit(help, out, err);
    } catch (const CLI::CallForAllHelp& help) {
        result.status = cli.exit(help, out, err);
    } catch (const CLI::ParseError& error) {
        err << "brovik: " << oneLine(error.what()) << " (see brovik --help)\n";
        result.status = 2;
    } catch (const UsageError& error) {
        err << "brovik: " << error.what() << "\n";
        result.status = 2;
    }
    return result;
}
