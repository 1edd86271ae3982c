// A settings store file of any bytes: opened, the records read, a drop saved and flushed,
// and reopened: a flush that reported success must have kept the record just written, and a
// damaged file must have been set aside rather than lost.
#include "rules/records/PlayerRecords.h"
#include "services/manager/SettingsKeys.h"
#include "services/manager/SettingsRecordStore.h"

#include "engine/storage/SettingsStore.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const fs::path& folder() {
    static const fs::path dir = [] {
        const fs::path base = fs::exists("/dev/shm") ? "/dev/shm" : fs::temp_directory_path();
        fs::path made = base / ("brovik-store-fuzz-" + std::to_string(getpid()));
        fs::create_directories(made);
        return made;
    }();
    return dir;
}

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    eng::SettingsStore::setLogSink([](const std::string&) {});
    const fs::path file = folder() / "settings.db";
    for (const auto& entry : fs::directory_iterator(folder())) {
        fs::remove_all(entry.path());
    }
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    rules::GameRecords records;
    bool saved = false;
    {
        // As the game opens it: its own keys only.
        auto store = eng::SettingsStore::open(file, settings_keys::storedKeys());
        SettingsRecordStore link(*store);
        records.loadData(link);
        // A drop: the board and score change and every record is stored.
        records.playerMatrixData.setCell(size % 64, static_cast<int>(size % 9));
        records.playerMatrixData.setScore(records.playerMatrixData.score() / 2 + 10);
        records.saveData(link);
        saved = !store->lastFlushFailed();
        if (store->recoveredFromDamage()) {
            check(fs::file_size(store->setAsidePath()) == size);
        }
    }
    auto reopened = eng::SettingsStore::open(file, settings_keys::storedKeys());
    if (saved) {
        const auto blob = reopened->getDataForKey(rules::GameRecords::kMatrixKey);
        const auto bytes = records.playerMatrixData.bytes();
        check(blob && std::equal(blob->begin(), blob->end(), bytes.begin(), bytes.end()));
    }
    return 0;
}
