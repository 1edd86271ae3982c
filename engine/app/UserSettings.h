#pragma once

#include "engine/base/ScopedOverride.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class SettingsStore;

// The process-wide settings store: one SQLite file, "settings.db" in the writable directory,
// opened on first use and kept open for the life of the process. Without a writable directory
// the values live in memory only and the store says it cannot save.
class UserSettings {
public:
    static SettingsStore& get();
    // The keys the store reads when it opens (the program's own keys; none until set). Takes
    // effect at the next open.
    static void setKeys(std::vector<std::string> keys);
    // True: the next open reads the file but never writes it (this process could not lock its
    // data folder, so another may be writing it).
    static void setReadOnly(bool readOnly);
    // "settings.db" in the writable directory; empty when there is no writable directory.
    static std::filesystem::path filePath();
    // Closes (and flushes) the open store, so the next get() opens the file in the current
    // writable directory again; tests and tools call it after choosing a data directory.
    static void close();
    // Commits what was written since the last flush if a store is open; false when that
    // flush failed.
    static bool flushIfOpen();
};

// A store made elsewhere (a test's own file) is put in through ScopedOverride<SettingsStore>;
// nullptr: the file in the writable directory, opened on next use.
template <>
struct ServiceSlot<SettingsStore> {
    using Value = std::unique_ptr<SettingsStore>;
    static Value exchange(Value store);
};

} // namespace eng
