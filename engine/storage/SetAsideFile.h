#pragma once

#include <filesystem>
#include <optional>

namespace eng {

// Moves a file that cannot be used out of the way without losing its bytes: "<file>" becomes
// "<file>.corrupt-<n>" with the lowest n under which nothing exists yet, and SQLite's companion
// files ("-wal", "-shm", "-journal") follow under the new name so the set can still be opened
// together. Only regular files move (a companion that is anything else stays). Returns the new
// path, or std::nullopt when `file` is not a regular file or could not be renamed (it is then
// left where it was).
[[nodiscard]] std::optional<std::filesystem::path> setAsideFile(const std::filesystem::path& file);

} // namespace eng
