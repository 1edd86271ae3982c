#pragma once

#include "engine/storage/DirectoryLock.h"

#include <iosfwd>
#include <optional>
#include <vector>

// The locks a game holds for its data: the data directory's, and, when the save file there is
// a link to a file in another folder, that folder's too, since a game on that folder writes
// the same file.
using DataDirLocks = std::vector<eng::DirectoryLock>;

// Takes the data directory (the engine's writable directory) for this process. nullopt, after
// one line on `err` naming the cause, when the game must not run on it: another game holds
// it (or the folder its save file links into), the lock cannot be taken (the lock file is a
// directory, a link or unreadable, ...), the path is too long for the save file or the lock,
// or there is no data directory at all. The caller then exits with status 2. Where the folder
// is read-only and so cannot be locked, the game runs but never writes its store, and says so
// on `err`.
std::optional<DataDirLocks> lockDataDirectory(const char* program, std::ostream& err);
