/*
 * Declares the replay sub-command and turns what was typed into checked ReplayOptions.
 * addReplayCommand must run first, then the program's parsing, then checkReplayCommand.
 * ReplayCommandLine links these steps: parsing fills its strings, and its command pointer tells
 * which options were given.
 */
#include "tools/brovik/replay/ReplayCommandLine.h"

#include "tools/brovik/common/OptionValue.h"
#include "tools/brovik/common/SharedOptions.h"

#include <CLI/CLI.hpp>

namespace {
// The largest 32-bit value, so the cast to unsigned in checkReplayCommand loses nothing where
// unsigned has 32 bits.
constexpr unsigned long long kMaxSeed = 4'294'967'295ULL;
constexpr int kMaxScreenshotAt = 5;
} // namespace

// CLI11 keeps references to the members of `line` and writes to them while parsing, so `line` must
// stay in place until then. The returned command belongs to `program`.
CLI::App* addReplayCommand(CLI::App& program, ReplayCommandLine& line) {
    CLI::App* replay = program.add_subcommand(
        "replay", "Play the game headless from a script on standard input (drops, taps, the back "
                  "key, waits) and print the state after each command as JSON lines");
    line.command = replay;
    // Lets options that replay doesn't know go up to the program, so shared ones such as --size
    // also work after the sub-command.
    replay->fallthrough();
    replay->footer(std::string(kReplayScriptHelp) +
                   "\nAlso --data-dir DIR, --size WxH (default 1080x1920) and --verbose, "
                   "before or after the sub-command.");
    replay->add_option("--mode", line.mode, "classic or bomb")->type_name("MODE");
    replay->add_option("--seed", line.seed, "seed of the random deals (default: the time)")
        ->type_name("N");
    replay
        ->add_option("--screenshot-dir", line.screenshotDir,
                     "save the screen after the opening and every move here, as move-000.qoi, "
                     "move-001.qoi, ... (see --screenshot-format), written on a thread of their "
                     "own while the replay goes on")
        ->type_name("DIR");
    replay
        ->add_option("--screenshot-format", line.screenshotFormat,
                     "qoi (the default): lossless QOI files (qoiformat.org), fast to write, "
                     "read by SDL2_image and ffmpeg; png: PNG files at zlib's fastest level, "
                     "several times slower to write")
        ->type_name("FORMAT");
    replay
        ->add_option("--screenshot-at", line.screenshotAt,
                     "seconds after each move at which the screenshot is taken (0-5)")
        ->type_name("SECONDS");
    return replay;
}

// keptScreenshots is not set from the command line and stays at its default.
ReplayOptions checkReplayCommand(const ReplayCommandLine& line, const SharedOptions& shared) {
    shared.refuse({"--frames", "--headless"}, " is an option of play; replay does not take it");
    if (line.mode != "classic" && line.mode != "bomb") {
        throw UsageError("--mode must be classic or bomb" + got(line.mode));
    }
    ReplayOptions replay;
    replay.mode = line.mode == "bomb" ? ReplayMode::Bomb : ReplayMode::Classic;
    // Goes by whether the option was typed, not by its text. With no command set, nothing counts
    // as given and the defaults stand: no seed, and a screenshot at 5 s.
    const auto given = [&line](const char* name) {
        return line.command != nullptr && line.command->count(name) > 0;
    };
    if (given("--seed")) {
        replay.seed = static_cast<unsigned>(
            wholeNumber<unsigned long long>("--seed", line.seed, 0, kMaxSeed));
    }
    if (given("--screenshot-at")) {
        replay.screenshotAt = secondsValue("--screenshot-at", line.screenshotAt, kMaxScreenshotAt);
    }
    if (const auto frame = shared.frameSize()) {
        replay.frameWidth = frame->width;
        replay.frameHeight = frame->height;
    }
    if (line.screenshotFormat != "qoi" && line.screenshotFormat != "png") {
        throw UsageError("--screenshot-format must be qoi or png" + got(line.screenshotFormat));
    }
    // Only "qoi" and "png" get this far, so whatever is not "png" is "qoi".
    replay.screenshotFormat =
        line.screenshotFormat == "png" ? ScreenshotFormat::Png : ScreenshotFormat::Qoi;
    replay.screenshotDir = line.screenshotDir;
    replay.dataDir = shared.dataDirectory();
    return replay;
}
