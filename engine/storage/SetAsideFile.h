#pragma once

#include <filesystem>
#include <optional>

namespace eng {

// Moves a file that cannot be used out of the way without losing its bytes: "<file>" becomes
// "<file>.corrupt-<n>" with the lowest n under which nothing exists yet, and SQLite's companion
// files ("-wal", "-shm", "-journal") follow under the new name so the set can still be opened
// together. Only regular files move (a companion that is anything else stays).
//
// The set moves as one step that a killed process cannot split: first a marker
// "<file>.corrupt-<n>.moving" (a folder) says where the set goes, then the companions move, the
// file itself last, and resumeSetAside() finishes any move a marker still stands for. So the
// set-aside copy keeps its log, and no log of the damaged file is left for a fresh file to take
// as its own. The marker stays until endSetAside(): whoever opens the folder next learns that a
// file was set aside even if the process died before it could say so.
//
// Returns the new path, or std::nullopt when `file` is not a regular file or the move could not
// be started (nothing moved then) or finished (resumeSetAside() tries again).
[[nodiscard]] std::optional<std::filesystem::path> setAsideFile(const std::filesystem::path& file);

// Finishes a set-aside of `file` that was cut short; the path it went to, or std::nullopt when
// no marker stands for one. The marker stays until endSetAside().
[[nodiscard]] std::optional<std::filesystem::path>
resumeSetAside(const std::filesystem::path& file);

// Removes the marker of the set-aside that went to `setAside`, once a fresh file stands in
// the old one's place.
void endSetAside(const std::filesystem::path& setAside);

} // namespace eng
