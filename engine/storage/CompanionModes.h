#pragma once

#include <filesystem>
#include <vector>

namespace eng {

// SQLite makes a store's companions ("-wal", "-shm") with the permissions the store file has
// at that moment, so a store file that was once read-only leaves a read-only "-shm" behind,
// and every save fails on it long after the file itself can be written again. When `file`
// can be written by this process, each companion of it that is a regular file this process
// owns but cannot write is given the file's permissions. Returns the companions changed.
std::vector<std::filesystem::path> matchCompanionModes(const std::filesystem::path& file);

} // namespace eng
