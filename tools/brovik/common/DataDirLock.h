#pragma once

#include "engine/storage/DirectoryLock.h"

#include <iosfwd>
#include <optional>

// Takes the data directory (the engine's writable directory) for this process. nullopt, after
// a line on `err`, when another game already runs on it; the caller then exits with status 2.
std::optional<eng::DirectoryLock> lockDataDirectory(const char* program, std::ostream& err);
