#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace rules {

// Where the records are kept between launches: byte blobs per key and an explicit flush.
// The game passes the engine's settings store; tests pass a map.
class RecordStore {
public:
    virtual ~RecordStore() = default;
    // The blob under the key, or nothing when the key is absent.
    virtual std::optional<std::vector<std::uint8_t>> readBlob(const std::string& key) = 0;
    virtual void writeBlob(const std::string& key, std::span<const std::uint8_t> bytes) = 0;
    virtual void flush() = 0;
};

} // namespace rules
