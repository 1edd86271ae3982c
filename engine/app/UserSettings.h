#pragma once

#include "engine/base/ScopedOverride.h"

#include <memory>

namespace eng {

class SettingsStore;

// The process-wide settings store: one SQLite file, "settings.db" in the writable directory,
// opened on first use and kept open for the life of the process.
class UserSettings {
public:
    static SettingsStore& get();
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
