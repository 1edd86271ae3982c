/*
 * Puts a thin SQLite VFS in front of the default one, so that a hook runs before and after opens,
 * writes, truncates, syncs and deletes, while other calls go straight through. SQLite calls
 * vfsOpen, which places the real file behind a File header and attaches the wrapper's method
 * table; later file calls recover the real file through realOf and forward to it. The hooked calls
 * pass through around, which can return the hook's error instead of running them. The hook,
 * read-only flag and last error live in one process-wide State, and install or setReadOnly
 * registers the wrapper on first use.
 */
#include "support/FaultVfs.h"

#include <sqlite3.h>

#include <cstring>

namespace fault_vfs {

namespace {

// SQLite keeps pointers to vfs and methods after registration and for as long as files are open,
// so this object must neither move nor be copied elsewhere for use.
struct State {
    sqlite3_vfs* real = nullptr;
    sqlite3_vfs vfs{};
    sqlite3_io_methods methods{};
    Hook hook;
    bool readOnly = false;
    int lastError = 0; // the errno of the last failed call, until the next install()
};

State& state() {
    static State s;
    return s;
}

// The wrapper's file: our methods first, the real file right behind.
struct File {
    // Must stay the first member: SQLite passes a sqlite3_file pointer, and the cast back to File
    // relies on both having the same address.
    sqlite3_file base;
    sqlite3_file* real;
    // Borrowed from SQLite, which keeps the name valid until the file is closed; it is null for an
    // unnamed temporary file, so a hook must be ready for that.
    const char* name;
};

sqlite3_file* realOf(sqlite3_file* file) {
    return reinterpret_cast<File*>(file)->real;
}

// Runs `call` between the Before and After hooks; a Before verdict can fail it instead.
template <class Run>
int around(Call call, const char* name, Run run) {
    State& s = state();
    if (s.hook) {
        // A failing verdict returns at once: the real call never runs and there is no After call
        // for it.
        const Verdict verdict = s.hook(call, Moment::Before, name);
        if (verdict.code != SQLITE_OK) {
            s.lastError = verdict.error;
            return verdict.code;
        }
    }
    const int rc = run();
    // After is reported even when the real call failed, and the hook is not told rc.
    if (s.hook) {
        (void)s.hook(call, Moment::After, name);
    }
    return rc;
}

int fileClose(sqlite3_file* file) {
    sqlite3_file* real = realOf(file);
    return real->pMethods != nullptr ? real->pMethods->xClose(real) : SQLITE_OK;
}
// Reads skip the hook, so a test cannot fail or count them here.
int fileRead(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xRead(real, buffer, amount, offset);
}
int fileWrite(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    sqlite3_file* real = realOf(file);
    return around(Call::Write, reinterpret_cast<File*>(file)->name,
                  [&] { return real->pMethods->xWrite(real, buffer, amount, offset); });
}
int fileTruncate(sqlite3_file* file, sqlite3_int64 size) {
    sqlite3_file* real = realOf(file);
    return around(Call::Truncate, reinterpret_cast<File*>(file)->name,
                  [&] { return real->pMethods->xTruncate(real, size); });
}
int fileSync(sqlite3_file* file, int flags) {
    sqlite3_file* real = realOf(file);
    return around(Call::Sync, reinterpret_cast<File*>(file)->name,
                  [&] { return real->pMethods->xSync(real, flags); });
}
int fileSize(sqlite3_file* file, sqlite3_int64* size) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xFileSize(real, size);
}
int fileLock(sqlite3_file* file, int level) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xLock(real, level);
}
int fileUnlock(sqlite3_file* file, int level) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xUnlock(real, level);
}
int fileCheckReservedLock(sqlite3_file* file, int* out) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xCheckReservedLock(real, out);
}
int fileControl(sqlite3_file* file, int op, void* arg) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xFileControl(real, op, arg);
}
int fileSectorSize(sqlite3_file* file) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xSectorSize(real);
}
int fileDeviceCharacteristics(sqlite3_file* file) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xDeviceCharacteristics(real);
}
// The shared-memory calls serve WAL mode. They bypass the hook, so changes to the WAL index are
// not reported, while writes to the WAL file itself are.
int fileShmMap(sqlite3_file* file, int page, int size, int extend, void volatile** out) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xShmMap(real, page, size, extend, out);
}
int fileShmLock(sqlite3_file* file, int offset, int n, int flags) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xShmLock(real, offset, n, flags);
}
void fileShmBarrier(sqlite3_file* file) {
    sqlite3_file* real = realOf(file);
    real->pMethods->xShmBarrier(real);
}
int fileShmUnmap(sqlite3_file* file, int deleteFlag) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xShmUnmap(real, deleteFlag);
}
int fileFetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xFetch(real, offset, amount, out);
}
int fileUnfetch(sqlite3_file* file, sqlite3_int64 offset, void* page) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xUnfetch(real, offset, page);
}

// In read-only mode a main database asked for as READWRITE, CREATE and MAIN_DB is opened as
// READONLY and MAIN_DB, so it can still be read. Any other file wanted for writing, such as a
// journal, is refused with SQLITE_CANTOPEN before the hook hears of it.
int vfsOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    State& s = state();
    auto* wrapper = reinterpret_cast<File*>(file);
    // SQLite closes a file only if its pMethods is set, so a refused open must leave this null.
    wrapper->base.pMethods = nullptr;
    // The real file's storage starts right after the header, in the extra bytes that szOsFile asks
    // SQLite to allocate.
    wrapper->real = reinterpret_cast<sqlite3_file*>(wrapper + 1);
    wrapper->name = name;
    if (s.readOnly && (flags & SQLITE_OPEN_MAIN_DB) != 0 && (flags & SQLITE_OPEN_READWRITE)) {
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    } else if (s.readOnly && (flags & SQLITE_OPEN_READWRITE) != 0) {
        s.lastError = 30; // EROFS
        return SQLITE_CANTOPEN;
    }
    // Worked out after the flags are rewritten, so a main database downgraded to read-only is
    // reported as OpenToRead.
    const bool writing = (flags & SQLITE_OPEN_READWRITE) != 0;
    const auto open = [&] { return s.real->xOpen(s.real, name, wrapper->real, flags, outFlags); };
    const int rc = around(writing ? Call::Open : Call::OpenToRead, name, open);
    // Follows the real file's pMethods rather than rc: a VFS may set them even when its open
    // fails, and SQLite must then still call xClose.
    if (wrapper->real->pMethods != nullptr) {
        wrapper->base.pMethods = &s.methods;
    }
    return rc;
}

// In SQLite's delete journal mode, removing the rollback journal is what commits a transaction, so
// a hook here can stop on either side of the commit.
int vfsDelete(sqlite3_vfs*, const char* name, int syncDir) {
    State& s = state();
    return around(Call::Delete, name, [&] { return s.real->xDelete(s.real, name, syncDir); });
}
// Like the forwards below, this hands over the real VFS instead of the wrapper it was called with,
// because the real methods expect their own object.
int vfsAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return state().real->xAccess(state().real, name, flags, out);
}
int vfsFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return state().real->xFullPathname(state().real, name, size, out);
}
void* vfsDlOpen(sqlite3_vfs*, const char* name) {
    return state().real->xDlOpen(state().real, name);
}
void vfsDlError(sqlite3_vfs*, int size, char* out) {
    state().real->xDlError(state().real, size, out);
}
void (*vfsDlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
    return state().real->xDlSym(state().real, handle, symbol);
}
void vfsDlClose(sqlite3_vfs*, void* handle) {
    state().real->xDlClose(state().real, handle);
}
int vfsRandomness(sqlite3_vfs*, int size, char* out) {
    return state().real->xRandomness(state().real, size, out);
}
int vfsSleep(sqlite3_vfs*, int microseconds) {
    return state().real->xSleep(state().real, microseconds);
}
int vfsCurrentTime(sqlite3_vfs*, double* out) {
    return state().real->xCurrentTime(state().real, out);
}
// An injected error takes precedence over the real system's, and out is then left untouched; a
// refused read-only open, for example, yields 30.
int vfsGetLastError(sqlite3_vfs*, int size, char* out) {
    State& s = state();
    if (s.lastError != 0) {
        return s.lastError;
    }
    return s.real->xGetLastError(s.real, size, out);
}
int vfsCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return state().real->xCurrentTimeInt64(state().real, out);
}

// A non-null real marks the work as done. Running it twice would find the wrapper itself as the
// default VFS, and every forwarded call would then recurse without end.
void registerOnce() {
    State& s = state();
    if (s.real != nullptr) {
        return;
    }
    // Has to come before the registration below, while the default is still the real file system.
    s.real = sqlite3_vfs_find(nullptr);
    // The entries are positional and must keep the order of sqlite3_io_methods. Version 3 tells
    // SQLite that the shared-memory and fetch entries are present.
    s.methods = sqlite3_io_methods{3,
                                   fileClose,
                                   fileRead,
                                   fileWrite,
                                   fileTruncate,
                                   fileSync,
                                   fileSize,
                                   fileLock,
                                   fileUnlock,
                                   fileCheckReservedLock,
                                   fileControl,
                                   fileSectorSize,
                                   fileDeviceCharacteristics,
                                   fileShmMap,
                                   fileShmLock,
                                   fileShmBarrier,
                                   fileShmUnmap,
                                   fileFetch,
                                   fileUnfetch};
    sqlite3_vfs& v = s.vfs;
    // Version 2 is what makes SQLite look at xCurrentTimeInt64; the system-call entries of version
    // 3 are not provided.
    v.iVersion = 2;
    // Room for both parts of a file: with a 24-byte header and a real file of 120 bytes, SQLite
    // allocates 144.
    v.szOsFile = static_cast<int>(sizeof(File)) + s.real->szOsFile;
    v.mxPathname = s.real->mxPathname;
    v.zName = "fault";
    v.xOpen = vfsOpen;
    v.xDelete = vfsDelete;
    v.xAccess = vfsAccess;
    v.xFullPathname = vfsFullPathname;
    v.xDlOpen = vfsDlOpen;
    v.xDlError = vfsDlError;
    v.xDlSym = vfsDlSym;
    v.xDlClose = vfsDlClose;
    v.xRandomness = vfsRandomness;
    v.xSleep = vfsSleep;
    v.xCurrentTime = vfsCurrentTime;
    v.xGetLastError = vfsGetLastError;
    v.xCurrentTimeInt64 = vfsCurrentTimeInt64;
    // The 1 makes the wrapper the default, so databases opened later without naming a VFS go
    // through it.
    sqlite3_vfs_register(&v, 1);
}

} // namespace

// The hook is looked up on each call, so a new one also applies to files already open through the
// wrapper. The read-only setting is left as it was.
void install(Hook hook) {
    registerOnce();
    state().hook = std::move(hook);
    state().lastError = 0;
}

// Consulted only in vfsOpen: files already open keep their mode, and deletes are not refused.
void setReadOnly(bool readOnly) {
    registerOnce();
    state().readOnly = readOnly;
}

const char* callName(Call call) {
    switch (call) {
    case Call::Open:
        return "open";
    case Call::OpenToRead:
        return "open to read";
    case Call::Write:
        return "write";
    case Call::Truncate:
        return "truncate";
    case Call::Sync:
        return "sync";
    case Call::Delete:
        return "delete";
    }
    return "?";
}

} // namespace fault_vfs
