#pragma once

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
    // Installs a store made elsewhere (tests); returns the previous one.
    static std::unique_ptr<SettingsStore> install(std::unique_ptr<SettingsStore> store);
};

} // namespace eng
