#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace eng {

// Writes `bytes` as the file at `path`, replacing what was there. False if the file cannot be
// opened, written or closed; a partly written file is removed.
[[nodiscard]] bool writeWholeFile(const std::string& path, std::span<const std::uint8_t> bytes);

} // namespace eng
