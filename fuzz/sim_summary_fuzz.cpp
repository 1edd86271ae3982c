// Summaries of brovik sim as `brovik sim merge` reads them from files, whatever their bytes:
// read, merged with themselves and with a fresh summary, and written again.
#include "tools/brovik/sim/SimSummary.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto summary = SimSummary::fromJson(text, error);
    if (!summary) {
        return 0;
    }
    (void)summary->toJson().dump();
    SimSummary copy = *summary;
    (void)copy.merge(*summary, error);
    SimSummary other;
    other.bot = summary->bot;
    other.moveLimit = summary->moveLimit;
    other.parts.push_back({summary->parts.empty() ? 0 : summary->parts[0].seed + 1, 0, 1});
    if (other.merge(*summary, error)) {
        for (const auto& [name, mode] : other.modes) {
            (void)mode.scores.percentile(0.1);
            (void)mode.moves.mean();
            (void)mode.gamesReaching(simLevels().back().firstScore);
        }
        (void)other.toJson().dump();
    }
    return 0;
}
