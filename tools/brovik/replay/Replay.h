#pragma once

#include <iosfwd>
#include <optional>
#include <string>

enum class ReplayMode { Classic, Bomb };
enum class ScreenshotFormat { Qoi, Png };

// The exit status of a replay during which the game could not save its progress.
inline constexpr int kSaveFailedStatus = 3;
// The exit status of a replay whose state lines or screenshots could not be written.
inline constexpr int kCannotWriteStatus = 4;

struct ReplayOptions {
    ReplayMode mode = ReplayMode::Classic;
    std::optional<unsigned> seed; // the launch's srand(time) otherwise
    std::string dataDir;          // empty: the usual writable directory
    int frameWidth = 1080;
    int frameHeight = 1920;
    // When set, the screen is drawn headless and saved as "move-000.qoi", "move-001.qoi", ...
    // (or ".png") in this folder after the opening and after every move.
    std::string screenshotDir;
    ScreenshotFormat screenshotFormat = ScreenshotFormat::Qoi;
    // Each screenshot draws and reads back only what changed since the one before, over a
    // kept picture. Off: each is drawn and read whole (what the kept picture is checked
    // against).
    bool keptScreenshots = true;
    // How long after the opening or a move the screenshot is taken (0 to 5 s; the state line
    // is always the one 5 s after).
    double screenshotAt = 5.0;
};

// Plays the game headless through the real screens on the manual clock: opens the mode from
// the main menu, then runs the script read from `in` (drops, taps on buttons, the back key,
// waits; kReplayScriptHelp), one JSON line of state written to `out` after the opening and
// after every command, until the end of the script or a quit. Returns the exit status: 0; 1
// if no game opened; 2 after a malformed line or an unknown button, or when another game runs
// on the data directory; kSaveFailedStatus when the game ran but some save failed;
// kCannotWriteStatus when a state line or a screenshot could not be written (each reported on
// `err`).
// What a script may say, for --help.
extern const char* const kReplayScriptHelp;

int runReplay(const ReplayOptions& options, std::istream& in, std::ostream& out, std::ostream& err);
