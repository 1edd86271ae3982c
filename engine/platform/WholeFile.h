#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace eng {

// Writes `bytes` as the file at `path`, replacing what was there (a link there is replaced,
// not followed). The bytes go to "<path>.part" first, which is then renamed, so the file at
// `path` is never half written, even by a process killed on the way. False if the file cannot
// be opened, written, closed or renamed; nothing is then left behind. Not synced to disk: for
// files that are made again at will (pictures), not for saved data.
[[nodiscard]] bool writeWholeFile(const std::string& path, std::span<const std::uint8_t> bytes);

} // namespace eng
