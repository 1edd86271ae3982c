#pragma once

#include <string>
#include <string_view>

namespace eng {

// Why the settings store cannot save at the moment. Everything but Damaged is a passing state
// of the machine (a full disk, a read-only folder, another program holding the file): the file
// is left as it is and the store tries again at its next flush.
enum class StoreProblem {
    None,
    DiskFull,
    ReadOnly,     // read-only file system, folder or file
    NoPermission, // the system refuses access
    Locked,       // another program holds the file
    NotAFile,     // a folder or other non-file where the store's file should be
    NoFolder,     // a file where the data folder should be
    NotAStore,    // a database of some other program; it is left alone
    Unreadable,   // the file exists but nothing could be read from it: it is never overwritten
    Damaged,      // damaged and it could not be set aside
    CannotOpen,   // any other failure to open or write the file
};

// The state of saving as the game tells it to the player.
struct StoreHealth {
    StoreProblem problem = StoreProblem::None;
    std::string detail; // SQLite's or the system's own words, for the log

    [[nodiscard]] bool saving() const { return problem == StoreProblem::None; }
};

// Plain words for the player: "the disk is full", "the data folder is read-only", ...
// (empty for None).
[[nodiscard]] std::string_view describeProblem(StoreProblem problem);

// The problem behind a failed SQLite call (its extended result code, and the system's errno
// of the last I/O call where there was one).
[[nodiscard]] StoreProblem problemFromSqlite(int extendedCode, int systemErrno);
// The problem behind a failed system call.
[[nodiscard]] StoreProblem problemFromErrno(int systemErrno);

} // namespace eng
