// Child process of the settings store's crash tests: saves the three crash records again and
// again and reports every flushed generation on standard output, until it is killed.
//
//   brovik_settings_crash_writer <file> loop   keep saving groups, one flush per group
//   brovik_settings_crash_writer <file> hold   save one group, write the next without flushing,
//                                              report it, then wait to be killed
//
// Exit codes other than death by signal mean the store misbehaved: 2 bad arguments or the file
// was not opened cleanly, 3 the stored records were inconsistent, 4 a flush failed.

#include "engine/storage/SettingsStore.h"
#include "engine/storage/helpers/CrashRecords.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <unistd.h>

namespace {

void writeGroup(eng::SettingsStore& store, std::int32_t generation) {
    for (const crash_records::Record& record : crash_records::kRecords) {
        store.setDataForKey(record.key, crash_records::makeRecord(record.size, generation));
    }
}

bool report(std::int32_t generation, bool flushed) {
    const crash_records::Report message{generation, flushed ? 1 : 0};
    // Smaller than PIPE_BUF, so the reader gets it whole or not at all.
    return write(STDOUT_FILENO, &message, sizeof message) == sizeof message;
}

std::optional<std::int32_t> storedGeneration(const eng::SettingsStore& store) {
    const crash_records::Record& first = crash_records::kRecords.front();
    const std::optional<std::vector<std::uint8_t>> bytes = store.getDataForKey(first.key);
    if (!bytes) {
        return 0;
    }
    return crash_records::recordGeneration(*bytes, first.size);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        return 2;
    }
    const std::string_view mode = argv[2];
    const auto store = eng::SettingsStore::open(argv[1]);
    if (!store->isPersistent() || store->recoveredFromDamage()) {
        return 2;
    }
    const std::optional<std::int32_t> stored = storedGeneration(*store);
    if (!stored) {
        return 3;
    }
    std::int32_t generation = *stored;
    if (mode == "loop") {
        for (;;) {
            writeGroup(*store, ++generation);
            store->flush();
            if (store->lastFlushFailed()) {
                return 4;
            }
            if (!report(generation, true)) {
                return 2;
            }
        }
    }
    if (mode == "hold") {
        writeGroup(*store, ++generation);
        store->flush();
        if (store->lastFlushFailed() || !report(generation, true)) {
            return 4;
        }
        writeGroup(*store, ++generation);
        if (!report(generation, false)) {
            return 2;
        }
        for (;;) {
            pause();
        }
    }
    return 2;
}
