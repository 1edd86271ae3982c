/*
 * Passes each record operation straight to the settings store under the same key, with no cache or
 * conversion in between.
 */
#include "services/manager/SettingsRecordStore.h"

#include "engine/storage/SettingsStore.h"

std::optional<std::vector<std::uint8_t>> SettingsRecordStore::readBlob(const std::string& key) {
    return store_.getDataForKey(key);
}

void SettingsRecordStore::writeBlob(const std::string& key, std::span<const std::uint8_t> bytes) {
    store_.setDataForKey(key, bytes);
}

void SettingsRecordStore::flush() {
    store_.flush();
}
