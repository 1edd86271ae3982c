// Replay scripts: every line parses to a command within its documented ranges, a skipped line
// or a reason, and the line reader never throws nor keeps more than its limit.
#include "tools/brovik/replay/ReplayCommand.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

namespace {

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void checkLine(std::string_view line) {
    const ReplayLine parsed = parseReplayLine(line);
    if (const auto* command = std::get_if<ReplayCommand>(&parsed)) {
        check(std::isfinite(command->seconds) && command->seconds >= 0.0 &&
              command->seconds <= ReplayCommand::kMaxSeconds);
        if (command->kind == ReplayCommand::Kind::Drop) {
            check(command->slot >= 0 && command->slot <= 2);
            check(std::abs(command->row) <= ReplayCommand::kMaxCellIndex &&
                  std::abs(command->col) <= ReplayCommand::kMaxCellIndex);
        }
    } else if (const auto* bad = std::get_if<BadLine>(&parsed)) {
        check(!bad->reason.empty());
    }
    const std::string excerpt = lineExcerpt(line);
    check(excerpt.size() <= 4 * 40 + 3);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    checkLine(text); // the whole input as one line, newlines and all
    std::istringstream in(text);
    std::string line;
    while (readReplayLine(in, line) != LineRead::End) {
        check(line.size() <= kMaxLineLength);
        checkLine(line);
    }
    return 0;
}
