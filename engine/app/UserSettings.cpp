/*
 * Holds the one settings store and the choices it is opened with, in function-local statics that
 * are built on first use. get() opens the store when the slot is empty; close() and exchange() can
 * empty it again, and the next get() reopens it.
 */
#include "engine/app/UserSettings.h"

#include "engine/platform/FileUtils.h"
#include "engine/storage/SettingsStore.h"

#include <utility>

namespace eng {

namespace {

std::unique_ptr<SettingsStore>& current() {
    static std::unique_ptr<SettingsStore> store;
    return store;
}

std::vector<std::string>& keys() {
    static std::vector<std::string> names;
    return names;
}

bool& readOnly() {
    static bool value = false;
    return value;
}

} // namespace

SettingsStore& UserSettings::get() {
    auto& store = current();
    if (!store) {
        // The keys and the access mode are read only here, so changing them does nothing to a
        // store that is already open.
        store = SettingsStore::open(filePath(), keys(),
                                    readOnly() ? SettingsStore::Access::ReadOnly
                                               : SettingsStore::Access::ReadWrite);
    }
    return *store;
}

void UserSettings::setKeys(std::vector<std::string> names) {
    keys() = std::move(names);
}

void UserSettings::setReadOnly(bool value) {
    readOnly() = value;
}

std::filesystem::path UserSettings::filePath() {
    const std::string dir = FileUtils::getInstance().getWritablePath();
    return dir.empty() ? std::filesystem::path() : std::filesystem::path(dir) / "settings.db";
}

void UserSettings::close() {
    current().reset();
}

bool UserSettings::flushIfOpen() {
    auto& store = current();
    if (!store) {
        // With no store open nothing can be unsaved, which counts as success.
        return true;
    }
    store->flush();
    return !store->lastFlushFailed();
}

std::unique_ptr<SettingsStore>
ServiceSlot<SettingsStore>::exchange(std::unique_ptr<SettingsStore> store) {
    // The former store goes to the caller still open, so it can be put back later.
    std::swap(current(), store);
    return store;
}

} // namespace eng
