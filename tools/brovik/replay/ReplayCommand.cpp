/*
 * Turns the text of a replay script into commands. The caller takes lines from the stream with
 * readReplayLine and passes each to parseReplayLine, which splits it into words and picks a parser
 * by the first one. Drops go through dropCommand, while taps, keys and the back key share
 * timedCommand. The result is a command, a line to skip, or a reason for refusal, so bad input is
 * reported as a value. No state is kept between lines.
 */
#include "tools/brovik/replay/ReplayCommand.h"

#include "engine/input/KeyName.h"

#include <charconv>
#include <istream>
#include <optional>
#include <type_traits>
#include <vector>

namespace {

// The newline is already gone when a line gets here, but the '\r' of a CRLF script is still there;
// counting it as blank keeps it off the last word.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// The views point into the text of `line`, so they hold only as long as that text does. No word is
// ever empty, which lets parse look at w[0][0] once it knows there is a word.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i])) {
            ++i;
        }
        const std::size_t start = i;
        while (i < line.size() && !isBlank(line[i])) {
            ++i;
        }
        if (i > start) {
            out.push_back(line.substr(start, i - start));
        }
    }
    return out;
}

// The whole word must be the number: "12x" fails because ptr stops before the end, and a value too
// large for int fails through ec. A leading '-' is accepted, a '+' is not.
bool readInt(std::string_view word, int& value) {
    const char* end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(word.data(), end, value);
    return ec == std::errc{} && ptr == end;
}

// A plain decimal: digits, optionally a point and more digits (no sign, no exponent).
bool readSeconds(std::string_view word, double& seconds) {
    // A scale of 0 means that no point has been read. For "2.5", whole becomes 2, the point sets
    // scale to 1, and the 5 is added at scale 0.1. In "1.2.3" the second point fails the digit
    // test.
    double whole = 0.0;
    double scale = 0.0;
    bool digits = false;
    for (char c : word) {
        if (c == '.' && scale == 0.0) {
            scale = 1.0;
            continue;
        }
        if (c < '0' || c > '9') {
            return false;
        }
        digits = true;
        if (scale == 0.0) {
            whole = whole * 10.0 + (c - '0');
            // Stops a long run of digits early; the check after the loop is still needed for a
            // fraction past the limit, such as "3600.5".
            if (whole > ReplayCommand::kMaxSeconds) {
                return false;
            }
        } else {
            scale /= 10.0;
            whole += (c - '0') * scale;
        }
    }
    if (!digits || whole > ReplayCommand::kMaxSeconds) {
        return false;
    }
    seconds = whole;
    return true;
}

bool isWidgetName(std::string_view word) {
    if (word.empty() || word.size() > 64) {
        return false;
    }
    for (char c : word) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
        if (!ok) {
            return false;
        }
    }
    return true;
}

// The limit is spelled out in the text, so it must be changed together with
// ReplayCommand::kMaxSeconds.
BadLine badSeconds() {
    return BadLine{"SECONDS must be a decimal number from 0 to 3600"};
}

// `first` is the index of SLOT: 1 after a verb, 0 for the bare "1 4 5" form. The size is tested
// first so that the reads after it stay inside the vector.
ReplayLine dropCommand(const std::vector<std::string_view>& w, std::size_t first) {
    ReplayCommand command;
    if (w.size() < first + 3 || !readInt(w[first], command.slot) ||
        !readInt(w[first + 1], command.row) || !readInt(w[first + 2], command.col)) {
        return BadLine{"expected three integers: SLOT ROW COL"};
    }
    // Only the form with a verb may carry SECONDS: "drop 1 4 5 2.5" has 5 words, first + 4, and is
    // accepted, while "1 4 5 2.5" is refused.
    const bool withSeconds = first > 0 && w.size() == first + 4;
    if (w.size() > first + 3 && !withSeconds) {
        return BadLine{"unexpected text after SLOT ROW COL"};
    }
    if (withSeconds && !readSeconds(w[first + 3], command.seconds)) {
        return badSeconds();
    }
    if (command.slot < 0 || command.slot > 2) {
        return BadLine{"SLOT must be 0, 1 or 2"};
    }
    const int limit = ReplayCommand::kMaxCellIndex;
    if (command.row < -limit || command.row > limit || command.col < -limit ||
        command.col > limit) {
        return BadLine{"ROW and COL must lie between -99 and 99"};
    }
    return command;
}

// A command of a key, a button or the back key: the verb, its one word (the one the reader
// takes; none without a reader), then optionally SECONDS (default kTapSeconds).
template <class ReadWord = std::nullptr_t>
ReplayLine timedCommand(const std::vector<std::string_view>& w, ReplayCommand::Kind kind,
                        const char* usage, ReadWord readWord = nullptr) {
    // Counts the verb and, when there is a reader, its argument; SECONDS would be the word at this
    // index. The size check below comes before the reader runs, so readers may use w[1] freely.
    constexpr std::size_t words = std::is_null_pointer_v<ReadWord> ? 1 : 2;
    ReplayCommand command;
    command.kind = kind;
    command.seconds = ReplayCommand::kTapSeconds;
    if (w.size() < words || w.size() > words + 1) {
        return BadLine{usage};
    }
    if constexpr (!std::is_null_pointer_v<ReadWord>) {
        if (std::optional<BadLine> bad = readWord(command)) {
            return *std::move(bad);
        }
    }
    if (w.size() == words + 1 && !readSeconds(w[words], command.seconds)) {
        return badSeconds();
    }
    return command;
}

ReplayLine parse(std::string_view line) {
    const std::vector<std::string_view> w = words(line);
    if (w.empty() || w[0][0] == '#') {
        return SkipLine{};
    }
    const std::string_view verb = w[0];
    if (verb == "drop") {
        return dropCommand(w, 1);
    }
    if (verb == "mouse") {
        // A refused drop passes through unchanged; only a parsed command is marked as a mouse
        // drag.
        ReplayLine drop = dropCommand(w, 1);
        if (auto* command = std::get_if<ReplayCommand>(&drop)) {
            command->byMouse = true;
        }
        return drop;
    }
    if (verb == "tap") {
        const char* const usage = "expected: tap WIDGET [SECONDS]";
        return timedCommand(w, ReplayCommand::Kind::Tap, usage,
                            [&](ReplayCommand& command) -> std::optional<BadLine> {
                                if (!isWidgetName(w[1])) {
                                    return BadLine{usage};
                                }
                                command.widget = std::string(w[1]);
                                return std::nullopt;
                            });
    }
    if (verb == "back") {
        return timedCommand(w, ReplayCommand::Kind::Back, "expected: back [SECONDS]");
    }
    if (verb == "key") {
        return timedCommand(w, ReplayCommand::Kind::Key, "expected: key NAME [SECONDS]",
                            [&](ReplayCommand& command) -> std::optional<BadLine> {
                                const auto key = eng::keyNamed(w[1]);
                                if (!key) {
                                    return BadLine{"unknown key (escape, enter, space, tab, "
                                                   "backspace, left, right, up, down, f1, ?, "
                                                   "0-9, a-z)"};
                                }
                                command.key = *key;
                                return std::nullopt;
                            });
    }
    if (verb == "wait") {
        ReplayCommand command;
        command.kind = ReplayCommand::Kind::Wait;
        if (w.size() != 2) {
            return BadLine{"expected: wait SECONDS"};
        }
        if (!readSeconds(w[1], command.seconds)) {
            return badSeconds();
        }
        return command;
    }
    int ignored = 0;
    // The number is only a test for the short form, and dropCommand reads it again as SLOT. So "1
    // 4" gets the message about three integers rather than "unknown command".
    if (readInt(verb, ignored)) {
        return dropCommand(w, 0);
    }
    return BadLine{"unknown command (drop, mouse, tap, back, key, wait or SLOT ROW COL)"};
}

} // namespace

ReplayLine parseReplayLine(std::string_view line) noexcept {
    // Building the words and strings can throw when memory runs out, and an exception leaving a
    // noexcept function would end the program.
    try {
        return parse(line);
    } catch (...) {
        return BadLine{"unreadable line"};
    }
}

std::string lineExcerpt(std::string_view line, std::size_t limit) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    std::size_t shown = 0;
    for (; shown < line.size() && out.size() < limit; ++shown) {
        // Made unsigned so that bytes from 0x80 up give a valid index into kHex: 0xe9 becomes
        // \xe9. Backslash and quote are escaped too, so an escape can't be confused with the
        // line's own text.
        const auto c = static_cast<unsigned char>(line[shown]);
        if (c >= 0x20 && c < 0x7f && c != '\\' && c != '"') {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xf];
        }
    }
    if (shown < line.size()) {
        out += "...";
    }
    return out;
}

LineRead readReplayLine(std::istream& in, std::string& line) {
    line.clear();
    bool tooLong = false;
    bool any = false;
    // Kept as int_type, since a char could not tell the byte 0xff from end of file.
    std::istream::int_type c;
    while ((c = in.get()) != std::istream::traits_type::eof()) {
        any = true;
        if (c == '\n') {
            break;
        }
        if (line.size() < kMaxLineLength) {
            line += static_cast<char>(c);
        } else {
            // Reading goes on to the newline, so the next call starts at a new line and not in the
            // middle of this one.
            tooLong = true;
        }
    }
    // A failed read ends the loop just as the end of input does, so it must be ruled out first.
    // After that, a last line without a newline still counts as a line, and an empty line is not
    // the end because its newline set `any`.
    if (in.bad()) {
        return LineRead::Unreadable;
    }
    if (!any) {
        return LineRead::End;
    }
    return tooLong ? LineRead::TooLong : LineRead::Line;
}
