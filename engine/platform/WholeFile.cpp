/*
 * Writes a file through a temporary neighbour and a rename.
 */
#include "engine/platform/WholeFile.h"

#include <cstdio>

namespace eng {

bool writeWholeFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    const std::string part = path + ".part";
    std::FILE* out = std::fopen(part.c_str(), "wb");
    if (out == nullptr) {
        return false;
    }
    // An empty span may have a null pointer, so fwrite is skipped.
    const bool written =
        bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // Closing flushes buffered bytes, so its failure also counts as a failed write.
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed || std::rename(part.c_str(), path.c_str()) != 0) {
        std::remove(part.c_str());
        return false;
    }
    return true;
}

} // namespace eng
