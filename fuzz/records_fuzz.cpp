// The three saved records as they come out of the store, whatever their bytes: loaded,
// resumed in both modes and played on for a few drops, with every overflow and every
// out-of-range value caught by the sanitizers.
#include "rules/PendingTileManager.h"
#include "rules/game/Game.h"
#include "rules/records/PlayerRecords.h"
#include "rules/records/RecordStore.h"

#include <cstddef>
#include <cstdint>
#include <map>

namespace {

class FuzzStore final : public rules::RecordStore {
public:
    std::optional<std::vector<std::uint8_t>> readBlob(const std::string& key) override {
        const auto found = blobs.find(key);
        if (found == blobs.end()) {
            return std::nullopt;
        }
        return found->second;
    }
    void writeBlob(const std::string& key, std::span<const std::uint8_t> bytes) override {
        blobs[key].assign(bytes.begin(), bytes.end());
    }
    void flush() override {}

    std::map<std::string, std::vector<std::uint8_t>> blobs;
};

PendingTileManager& catalogue() {
    static PendingTileManager* shapes = [] {
        auto* made = new PendingTileManager();
        made->build();
        return made;
    }();
    return *shapes;
}

void play(rules::GameMode mode, rules::GameRecords& records, FuzzStore& store,
          const std::uint8_t* moves, std::size_t count) {
    int draws = 0;
    rules::Game game(mode, catalogue(), [&draws] { return draws++; }, {&records, &store});
    if (!game.resume()) {
        game.restart();
    }
    (void)game.checkGameOver();
    for (std::size_t i = 0; i < count; ++i) {
        const int slot = moves[i] % 3;
        const int row = (moves[i] >> 2) % 9 - 1;
        const int col = (moves[i] >> 4) % 9 - 1;
        (void)game.drop(slot, row, col);
        (void)game.advance(3.0);
    }
    game.leave();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The input is the three blobs one after the other, each at most its record's size; a
    // short input gives short (or missing) blobs, the rest are the moves to play.
    FuzzStore store;
    std::size_t offset = 0;
    for (const auto& [key, length] :
         {std::pair{rules::GameRecords::kPlayerKey, std::size_t{16}},
          std::pair{rules::GameRecords::kMatrixKey, std::size_t{284}},
          std::pair{rules::GameRecords::kBombMatrixKey, std::size_t{800}}}) {
        if (offset >= size) {
            break;
        }
        const std::size_t n = std::min(length, size - offset);
        store.blobs[key].assign(data + offset, data + offset + n);
        offset += n;
    }
    const std::uint8_t* moves = data + offset;
    const std::size_t moveCount = std::min<std::size_t>(size - offset, 16);
    for (rules::GameMode mode : {rules::GameMode::Classic, rules::GameMode::Bomb}) {
        rules::GameRecords records;
        records.loadData(store);
        (void)records.validMatrixData();
        (void)records.validBombMatrixData();
        records.addGameTimes(store, 1);
        play(mode, records, store, moves, moveCount);
    }
    return 0;
}
