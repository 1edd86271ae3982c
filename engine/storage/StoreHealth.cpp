/*
 * Translates error codes from SQLite and the operating system into StoreProblem values, and those
 * values into words for the player. problemFromSqlite decides from SQLite's code where that is
 * specific enough, and otherwise passes the errno on to problemFromErrno. Neither translator
 * returns None, so call them only after something has failed. The functions keep no state.
 */
#include "engine/storage/StoreHealth.h"

#include <sqlite3.h>

#include <cerrno>

namespace eng {

std::string_view describeProblem(StoreProblem problem) {
    switch (problem) {
    case StoreProblem::None:
        return "";
    case StoreProblem::DiskFull:
        return "the disk is full";
    case StoreProblem::ReadOnly:
        return "the data folder is read-only";
    case StoreProblem::NoPermission:
        return "no permission to write the data folder";
    case StoreProblem::Locked:
        return "another program is using the saved progress";
    case StoreProblem::NotAFile:
        return "the save file is not a regular file";
    case StoreProblem::NoFolder:
        return "the data folder is a file";
    case StoreProblem::NotAStore:
        return "the save file belongs to another program";
    case StoreProblem::Unreadable:
        return "the saved progress cannot be read";
    case StoreProblem::Damaged:
        return "the save file is damaged";
    case StoreProblem::CannotOpen:
        return "the save file cannot be opened";
    }
    // Reached only by a value outside the enumerators, since the switch has no default and each
    // listed case returns.
    return "the save file cannot be opened";
}

StoreProblem problemFromErrno(int systemErrno) {
    switch (systemErrno) {
    case ENOSPC:
    case EFBIG: // past the file size limit: no room for the file, as on a full disk
    case EDQUOT:
        return StoreProblem::DiskFull;
    case EROFS:
        return StoreProblem::ReadOnly;
    case EACCES:
    case EPERM:
        return StoreProblem::NoPermission;
    case ENOTDIR:
        return StoreProblem::NoFolder;
    case EISDIR:
        return StoreProblem::NotAFile;
    // Unlisted codes, 0 among them, still count as a failure.
    default:
        return StoreProblem::CannotOpen;
    }
}

StoreProblem problemFromSqlite(int extendedCode, int systemErrno) {
    // The low byte of an extended code is its primary code: SQLITE_BUSY_SNAPSHOT is 517, and 517 &
    // 0xff gives 5, SQLITE_BUSY.
    switch (extendedCode & 0xff) {
    case SQLITE_FULL:
        return StoreProblem::DiskFull;
    case SQLITE_READONLY:
        return StoreProblem::ReadOnly;
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return StoreProblem::NoPermission;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return StoreProblem::Locked;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return StoreProblem::Damaged;
    // SQLITE_CANTOPEN, for example, lands here: with EACCES it becomes NoPermission, with errno 0
    // CannotOpen.
    default:
        break;
    }
    // I/O errors and failures to open say more through the system's own code.
    return systemErrno != 0 ? problemFromErrno(systemErrno) : StoreProblem::CannotOpen;
}

} // namespace eng
