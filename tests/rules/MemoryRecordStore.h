#pragma once

#include "rules/records/RecordStore.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

// A record store kept in a map. It logs every read, write and flush in order
// ("read data", "write matrixdata 284", "flush"), so tests see what reached the store and when.
class MemoryRecordStore final : public rules::RecordStore {
public:
    std::optional<std::vector<std::uint8_t>> readBlob(const std::string& key) override {
        events.push_back("read " + key);
        const auto it = blobs.find(key);
        if (it == blobs.end()) {
            return std::nullopt;
        }
        return it->second;
    }

    void writeBlob(const std::string& key, std::span<const std::uint8_t> bytes) override {
        events.push_back("write " + key + " " + std::to_string(bytes.size()));
        blobs[key].assign(bytes.begin(), bytes.end());
    }

    void flush() override {
        events.push_back("flush");
        ++flushes;
    }

    std::map<std::string, std::vector<std::uint8_t>> blobs;
    std::vector<std::string> events;
    int flushes = 0;
};

// Little-endian 32-bit access to raw record bytes, written independently of the records so
// that layout tests do not check the code against itself.
inline std::int32_t intAt(std::span<const std::uint8_t> bytes, std::size_t offset) {
    const std::uint32_t v = std::uint32_t{bytes[offset]} | std::uint32_t{bytes[offset + 1]} << 8 |
                            std::uint32_t{bytes[offset + 2]} << 16 |
                            std::uint32_t{bytes[offset + 3]} << 24;
    return static_cast<std::int32_t>(v);
}

inline void putInt(std::vector<std::uint8_t>& bytes, std::size_t offset, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}
