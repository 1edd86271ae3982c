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

} // namespace

SettingsStore& UserSettings::get() {
    auto& store = current();
    if (!store) {
        store = SettingsStore::open(FileUtils::getInstance().getWritablePath() + "settings.db");
    }
    return *store;
}

void UserSettings::close() {
    current().reset();
}

bool UserSettings::flushIfOpen() {
    auto& store = current();
    if (!store) {
        return true;
    }
    store->flush();
    return !store->lastFlushFailed();
}

std::unique_ptr<SettingsStore>
ServiceSlot<SettingsStore>::exchange(std::unique_ptr<SettingsStore> store) {
    std::swap(current(), store);
    return store;
}

} // namespace eng
