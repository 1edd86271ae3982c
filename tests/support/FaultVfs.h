#pragma once

#include <functional>

// An SQLite file system for tests that wraps the real one and lets a test step in around every
// call that changes a file (opening one for writing, write, truncate, sync, delete) and every
// open. A hook can
// make the call fail as a full disk or a read-only folder would, or stop the process right
// before or after it (crash tests).
namespace fault_vfs {

// Open is an open for writing; OpenToRead a read-only one (not a write-side call).
enum class Call { Open, OpenToRead, Write, Truncate, Sync, Delete };
enum class Moment { Before, After };

// What a hook asks for: go on, or fail the call with `code` as if the system had set `error`.
struct Verdict {
    int code = 0; // SQLITE_OK: go on
    int error = 0;
};

// Called around every write-side call; only Before verdicts can fail the call.
using Hook = std::function<Verdict(Call call, Moment moment, const char* file)>;

// Registers the wrapper as SQLite's default file system (once per process) and installs `hook`
// (an empty hook lets every call through).
void install(Hook hook);

// When set, files are opened read-only as on a read-only file system.
void setReadOnly(bool readOnly);

const char* callName(Call call);

} // namespace fault_vfs
