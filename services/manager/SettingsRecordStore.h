/*
 * Lets code that knows only the abstract record store keep its bytes in the engine's settings
 * store.
 */
#pragma once

#include "rules/records/RecordStore.h"

namespace eng {
class SettingsStore;
}

// Keeps the game's records in the engine's settings store.
class SettingsRecordStore final : public rules::RecordStore {
public:
    explicit SettingsRecordStore(eng::SettingsStore& store) : store_(store) {}

    std::optional<std::vector<std::uint8_t>> readBlob(const std::string& key) override;
    void writeBlob(const std::string& key, std::span<const std::uint8_t> bytes) override;
    void flush() override;

private:
    // Held by reference and not owned, so the store must outlive this object.
    eng::SettingsStore& store_;
};
