#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

// The three records the crash writer keeps saving, sized like the game's own. Every 32-bit int
// of every record holds the same generation number, so a torn record or a mix of generations
// across records shows at once.
namespace crash_records {

struct Record {
    const char* key;
    std::size_t size;
};

inline constexpr std::array kRecords{Record{"data", 16}, Record{"matrixdata", 284},
                                     Record{"bombmatrixdata", 800}};

// What the writer sends up its pipe: a generation, and whether flush() had returned for it.
struct Report {
    std::int32_t generation;
    std::int32_t flushed;
};

inline std::vector<std::uint8_t> makeRecord(std::size_t size, std::int32_t generation) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t offset = 0; offset + sizeof generation <= size; offset += sizeof generation) {
        std::memcpy(bytes.data() + offset, &generation, sizeof generation);
    }
    return bytes;
}

// The generation that fills `bytes`, or std::nullopt when the size is not `size` or the ints
// differ.
inline std::optional<std::int32_t> recordGeneration(std::span<const std::uint8_t> bytes,
                                                    std::size_t size) {
    if (bytes.size() != size || size < sizeof(std::int32_t)) {
        return std::nullopt;
    }
    std::int32_t first = 0;
    std::memcpy(&first, bytes.data(), sizeof first);
    for (std::size_t offset = 0; offset + sizeof first <= size; offset += sizeof first) {
        std::int32_t value = 0;
        std::memcpy(&value, bytes.data() + offset, sizeof value);
        if (value != first) {
            return std::nullopt;
        }
    }
    return first;
}

} // namespace crash_records
