#pragma once

#include "engine/input/KeyCode.h"

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <variant>

// One command of a replay script, one per input line:
//   SLOT ROW COL                 drag the piece of a slot (0, 1, 2) onto a board cell, 5 s
//   drop SLOT ROW COL [SECONDS]  the same drag, then SECONDS (default 5)
//   mouse SLOT ROW COL [SECONDS] the same drag with the mouse (its piece sits over the pointer)
//   tap WIDGET [SECONDS]         press and release a button of the topmost layout (default 1)
//   back [SECONDS]               the back key (default 1)
//   key NAME [SECONDS]           press and release a key (eng::keyNamed: escape, enter,
//                                space, tab, left, right, up, down, 1, 2, 3, h, f1, ...; default 1)
//   wait SECONDS                 let time pass
// Blank lines and lines starting with '#' are skipped.
struct ReplayCommand {
    enum class Kind { Drop, Tap, Back, Key, Wait };

    static constexpr double kDropSeconds = 5.0;
    static constexpr double kTapSeconds = 1.0;
    static constexpr double kMaxSeconds = 3600.0;
    // Rows and columns may lie off the board, but not absurdly far.
    static constexpr int kMaxCellIndex = 99;

    Kind kind = Kind::Drop;
    int slot = 0;
    int row = 0;
    int col = 0;
    // A drop dragged with the mouse rather than a finger.
    bool byMouse = false;
    std::string widget;
    eng::KeyCode key = eng::KeyCode::None;
    double seconds = kDropSeconds;
};

struct SkipLine {};
struct BadLine {
    std::string reason;
};

using ReplayLine = std::variant<ReplayCommand, SkipLine, BadLine>;

// Reads one line of a script; a pure function of the line that never throws.
ReplayLine parseReplayLine(std::string_view line) noexcept;

// At most `limit` characters of a line, for an error message: anything unprintable shown as
// \xNN, and "..." when the line was longer.
std::string lineExcerpt(std::string_view line, std::size_t limit = 40);

// Reads the next line of a script into `line` (without its newline). A line longer than
// kMaxLineLength is cut there (the rest is read and dropped) and reported as TooLong. Input
// that fails to read (a directory, an I/O error) is Unreadable, never taken for its end.
enum class LineRead { Line, TooLong, End, Unreadable };
constexpr std::size_t kMaxLineLength = 4096;
LineRead readReplayLine(std::istream& in, std::string& line);
