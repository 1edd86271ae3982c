#include "engine/storage/SettingsStore.h"

#include "engine/storage/CompanionModes.h"
#include "engine/storage/SetAsideFile.h"

#include <climits>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace eng {

namespace {

namespace fs = std::filesystem;

#ifdef BROVIK_STORE_ROLLBACK_JOURNAL
// A file system without the shared memory WAL's index needs (a browser's in-memory one, copied
// to its storage after every save): the rollback journal.
constexpr const char* kJournalPragma = "PRAGMA journal_mode=DELETE";
constexpr const char* kJournalMode = "delete";
#else
constexpr const char* kJournalPragma = "PRAGMA journal_mode=WAL";
constexpr const char* kJournalMode = "wal";
#endif

// How many open stores hold values that their file does not have yet.
std::atomic<int>& storesWithUnsavedValues() {
    static std::atomic<int> count{0};
    return count;
}

// Values of either type live in one untyped column, so the last write decides the type.
constexpr const char* kCreateTable = "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, "
                                     "value NOT NULL) WITHOUT ROWID";
constexpr const char* kUpsert = "INSERT INTO settings (key, value) VALUES (?1, ?2) "
                                "ON CONFLICT (key) DO UPDATE SET value = excluded.value";

// Long enough to ride out another connection's checkpoint, short enough not to stall a frame
// for long when something else holds the file.
constexpr int kBusyTimeoutMs = 100;

std::function<void(const std::string&)>& logSink() {
    static std::function<void(const std::string&)> sink;
    return sink;
}

void log(const std::string& line) {
    if (logSink()) {
        logSink()(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

struct FinalizeOnExit {
    sqlite3_stmt* statement;
    ~FinalizeOnExit() { sqlite3_finalize(statement); }
};

// Resets a statement and drops its bindings when a call is done with it, whatever the outcome.
class StatementReset {
public:
    explicit StatementReset(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementReset() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementReset(const StatementReset&) = delete;
    StatementReset& operator=(const StatementReset&) = delete;

private:
    sqlite3_stmt* statement_;
};

bool stepToDone(sqlite3_stmt* statement) {
    const StatementReset reset(statement);
    return sqlite3_step(statement) == SQLITE_DONE;
}

// Runs `sql` and gives the first column of its first row as text ("" when there is no row).
int queryText(sqlite3* db, const char* sql, std::string& text) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    const FinalizeOnExit finalize{raw};
    if (rc != SQLITE_OK) {
        return rc;
    }
    rc = sqlite3_step(raw);
    text.clear();
    if (rc == SQLITE_ROW) {
        if (const unsigned char* column = sqlite3_column_text(raw, 0)) {
            text = reinterpret_cast<const char*>(column);
        }
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    }
    return rc;
}

// A file name as the path of an SQLite URI.
std::string uriPath(const fs::path& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const char c : path.string()) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || c == '/' || c == '.' || c == '-' ||
                           c == '_' || c == '~';
        if (plain) {
            uri += c;
        } else {
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 0xf];
        }
    }
    return uri;
}

// Why a file or its folder cannot be written, when the system says so (SQLite often reports
// only that it could not open a companion file).
StoreProblem writeAccessProblem(const fs::path& path) {
    for (const fs::path& target : {path, path.parent_path()}) {
        std::error_code error;
        if (!fs::exists(target, error)) {
            continue;
        }
        if (::access(target.c_str(), W_OK) != 0) {
            const StoreProblem problem = problemFromErrno(errno);
            if (problem == StoreProblem::ReadOnly || problem == StoreProblem::NoPermission) {
                return problem;
            }
        }
    }
    return StoreProblem::CannotOpen;
}

// True when the file's header names a write version SQLite does not know (byte 18: 1 for a
// rollback journal, 2 for WAL): SQLite then opens it for reading only, for good.
bool headerForbidsWriting(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::array<char, 19> header{};
    if (!in.read(header.data(), header.size())) {
        return false;
    }
    const auto writeVersion = static_cast<unsigned char>(header[18]);
    return writeVersion > 2;
}

// Why the data folder cannot be made: a file standing where it or one of its parents should
// be (C++ libraries report that with different codes), else what the system said.
StoreProblem folderProblem(const fs::path& folder, const std::error_code& error) {
    for (fs::path step = folder; !step.empty() && step != step.parent_path();
         step = step.parent_path()) {
        std::error_code ignored;
        const fs::file_status status = fs::status(step, ignored);
        if (fs::exists(status)) {
            return fs::is_directory(status) ? problemFromErrno(error.value())
                                            : StoreProblem::NoFolder;
        }
    }
    return problemFromErrno(error.value());
}

// The failures of reading a file that pass with time or with the machine's state (space,
// permissions, another program's lock, an I/O error): the file is left as it is. Anything else
// that keeps a file from being read ("unsupported file format", a damaged page or schema) is
// damage.
bool isPassing(int rc) {
    switch (rc & 0xff) {
    case SQLITE_FULL:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_NOMEM:
    case SQLITE_INTERRUPT:
    case SQLITE_NOLFS:
    case SQLITE_PROTOCOL:
        return true;
    default:
        return false;
    }
}

bool isDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// The keys of the values larger than kMaxValueBytes, into `keys`. Only the sizes are read. A
// file without our table has nothing to look at.
int findOversized(sqlite3* db, std::vector<std::string>& keys) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key FROM settings WHERE length(value) > ?1", -1, &raw,
                                nullptr);
    const FinalizeOnExit finalize{raw};
    if ((rc & 0xff) == SQLITE_ERROR) {
        return SQLITE_OK; // not our schema: told apart later
    }
    if (rc != SQLITE_OK) {
        return rc;
    }
    sqlite3_bind_int64(raw, 1, static_cast<sqlite3_int64>(SettingsStore::kMaxValueBytes));
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(raw, 0));
        const int size = sqlite3_column_bytes(raw, 0);
        keys.emplace_back(bytes != nullptr ? std::string(bytes, bytes + size) : "");
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string oversizedDetail(const std::string& key) {
    return "the value of \"" + key + "\" is larger than " +
           std::to_string(SettingsStore::kMaxValueBytes) + " bytes";
}

// The system's error code behind a failed I/O call or open: SQLite keeps it for opens, and
// the file system still has it right after a failed statement.
int systemError(sqlite3* db, int rc) {
    if (db == nullptr) {
        return 0;
    }
    const int primary = rc & 0xff;
    if (primary != SQLITE_IOERR && primary != SQLITE_CANTOPEN) {
        return 0;
    }
    if (const int error = sqlite3_system_errno(db); error != 0) {
        return error;
    }
    sqlite3_vfs* vfs = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_VFS_POINTER, &vfs) == SQLITE_OK &&
        vfs != nullptr && vfs->xGetLastError != nullptr) {
        return vfs->xGetLastError(vfs, 0, nullptr);
    }
    return 0;
}

std::string describeSqlite(sqlite3* db, int rc) {
    std::string detail = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    const int systemErrno = systemError(db, rc);
    if (systemErrno != 0) {
        detail += ": ";
        detail += std::generic_category().message(systemErrno);
    }
    return detail;
}

} // namespace

void SettingsStore::CloseDatabase::operator()(sqlite3* db) const noexcept {
    sqlite3_close(db);
}

void SettingsStore::FinalizeStatement::operator()(sqlite3_stmt* statement) const noexcept {
    sqlite3_finalize(statement);
}

void SettingsStore::setLogSink(std::function<void(const std::string&)> sink) {
    logSink() = std::move(sink);
}

int SettingsStore::readValues(sqlite3* db, const KeyList& keys, Values& values,
                              std::string& oversized) {
    // One pass in the table's order, never a look-up by key: finding a key compares it with
    // the rows on the way, and SQLite reads a row whole to compare it, however large. A value
    // is loaded only when its key is named and its size is sound.
    std::string sql = "SELECT key, typeof(value), length(value), CASE WHEN length(value) <= ?1";
    if (keys) {
        sql += " AND key IN (";
        for (std::size_t i = 0; i < keys->size(); ++i) {
            sql += (i == 0 ? "?" : ", ?") + std::to_string(i + 2);
        }
        sql += keys->empty() ? "NULL)" : ")";
    }
    sql += " THEN value END FROM settings";
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr);
    const FinalizeOnExit finalize{raw};
    if (rc != SQLITE_OK) {
        return rc;
    }
    sqlite3_bind_int64(raw, 1, static_cast<sqlite3_int64>(kMaxValueBytes));
    if (keys) {
        for (std::size_t i = 0; i < keys->size(); ++i) {
            const std::string& key = (*keys)[i];
            sqlite3_bind_text64(raw, static_cast<int>(i + 2), key.data(), key.size(), SQLITE_STATIC,
                                SQLITE_UTF8);
        }
    }
    Values read;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        // Keys may hold NUL bytes: take them by length, not as C strings.
        const auto* keyBytes = static_cast<const char*>(sqlite3_column_blob(raw, 0));
        std::string key = keyBytes != nullptr
                              ? std::string(keyBytes, keyBytes + sqlite3_column_bytes(raw, 0))
                              : "";
        if (keys && std::find(keys->begin(), keys->end(), key) == keys->end()) {
            continue;
        }
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(raw, 1));
        const std::string_view kind = type != nullptr ? type : "";
        if (kind != "integer" && kind != "blob") {
            read.insert_or_assign(std::move(key), Value(Foreign{}));
            continue;
        }
        if (kind == "blob" &&
            static_cast<std::uint64_t>(sqlite3_column_int64(raw, 2)) > kMaxValueBytes) {
            oversized = std::move(key);
            return SQLITE_TOOBIG;
        }
        if (kind == "integer") {
            read.insert_or_assign(std::move(key), Value(sqlite3_column_int64(raw, 3)));
            continue;
        }
        const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(raw, 3));
        const int size = sqlite3_column_bytes(raw, 3);
        if (bytes == nullptr && size > 0) {
            return SQLITE_NOMEM;
        }
        read.insert_or_assign(std::move(key), Value(Bytes(bytes, bytes + size)));
    }
    if (rc != SQLITE_DONE) {
        return rc;
    }
    values = std::move(read);
    return SQLITE_OK;
}

SettingsStore::Attempt SettingsStore::connect(const fs::path& path, const KeyList& keys,
                                              Values* values) {
    Attempt attempt;
    Connection connection;
    sqlite3* db = nullptr;
    const auto fail = [&attempt, &db, &path](int rc) {
        attempt.detail = describeSqlite(db, rc);
        if (isDamage(rc)) {
            attempt.outcome = Outcome::Damaged;
            attempt.problem = StoreProblem::Damaged;
        } else {
            attempt.outcome = Outcome::Failed;
            attempt.problem = problemFromSqlite(rc, systemError(db, rc));
            if (attempt.problem == StoreProblem::CannotOpen) {
                attempt.problem = writeAccessProblem(path);
            }
        }
        return std::move(attempt);
    };
    // While the file is being read, whatever does not pass is damage.
    const auto readFailed = [&attempt, &db, &fail](int rc) {
        if (isPassing(rc)) {
            return fail(rc);
        }
        attempt.outcome = Outcome::Damaged;
        attempt.problem = StoreProblem::Damaged;
        attempt.detail = describeSqlite(db, rc);
        return std::move(attempt);
    };
    const auto prepare = [&db](const char* sql, Statement& statement) {
        sqlite3_stmt* raw = nullptr;
        const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        statement.reset(raw);
        return rc;
    };

    int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    connection.db.reset(db); // the handle needs closing even when opening failed
    if (rc != SQLITE_OK) {
        return fail(sqlite3_extended_errcode(db));
    }
    sqlite3_extended_result_codes(db, 1);
    // Until the file has proved usable, closing must not fold its WAL back into it: a file
    // that gets set aside keeps the bytes it had.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);

    std::string text;
    // The full check, not quick_check alone: keys out of order pass the quick one, and then a
    // key just written can be missing on the next read. But the full one reads every value
    // whole, so first the quick one and a look at the sizes keep a huge value from memory.
    std::string oversized;
    if (rc = queryText(db, "PRAGMA quick_check", text); rc != SQLITE_OK) {
        return readFailed(rc);
    }
    std::vector<std::string> huge;
    if (text == "ok") {
        if (rc = findOversized(db, huge); rc != SQLITE_OK) {
            return readFailed(rc);
        }
        // A huge value is damage: every look-up or write of a key near it in the file would
        // read it whole. Under a key that is read, the record itself is lost; under any other,
        // the values of the keys that are read are kept and go into the fresh file.
        for (const std::string& key : huge) {
            attempt.outcome = Outcome::Damaged;
            attempt.problem = StoreProblem::Damaged;
            attempt.detail = oversizedDetail(key);
            if (!keys || std::find(keys->begin(), keys->end(), key) != keys->end()) {
                return attempt;
            }
        }
        if (!huge.empty()) {
            attempt.keepsValues =
                values != nullptr && readValues(db, keys, *values, oversized) == SQLITE_OK;
            return attempt;
        }
        if (rc = queryText(db, "PRAGMA integrity_check", text); rc != SQLITE_OK) {
            return readFailed(rc);
        }
    }
    if (text != "ok") {
        attempt.outcome = Outcome::Damaged;
        attempt.problem = StoreProblem::Damaged;
        attempt.detail = "integrity check: " + text.substr(0, text.find('\n'));
        return attempt;
    }
    if (rc = queryText(db, "SELECT count(*) FROM sqlite_master", text); rc != SQLITE_OK) {
        return readFailed(rc);
    }
    const bool empty = text == "0";
    // A database with a schema must be ours: the statements must compile against it. Checked
    // before anything is written, so a foreign file stays untouched.
    if (!empty) {
        if (rc = prepare(kUpsert, connection.upsert); rc != SQLITE_OK) {
            if ((rc & 0xff) == SQLITE_ERROR) {
                attempt.outcome = Outcome::NotAStore;
                attempt.problem = StoreProblem::NotAStore;
                attempt.detail = sqlite3_errmsg(db);
                return attempt;
            }
            return fail(rc);
        }
        if (values != nullptr) {
            oversized.clear();
            if (rc = readValues(db, keys, *values, oversized); rc != SQLITE_OK) {
                if (!oversized.empty()) {
                    attempt.outcome = Outcome::Damaged;
                    attempt.problem = StoreProblem::Damaged;
                    attempt.detail = oversizedDetail(oversized);
                    return attempt;
                }
                return readFailed(rc);
            }
        }
    }
    if (sqlite3_db_readonly(db, "main") == 1) {
        if (headerForbidsWriting(path)) {
            // No change of the machine mends that: damage, though the values read are sound.
            attempt.outcome = Outcome::Damaged;
            attempt.problem = StoreProblem::Damaged;
            attempt.detail = "its header lets it be read but never written";
            attempt.keepsValues = values != nullptr;
            return attempt;
        }
        attempt.outcome = Outcome::ReadOnly;
        attempt.problem = StoreProblem::ReadOnly;
        attempt.detail = "the file cannot be written";
        return attempt;
    }
    // WAL with synchronous=NORMAL: a commit is one append to the log, and a committed
    // transaction survives a killed process (not a power cut).
    if (rc = queryText(db, kJournalPragma, text); rc != SQLITE_OK) {
        return fail(rc);
    }
    if (text != kJournalMode) {
        return fail(SQLITE_CANTOPEN);
    }
    if (rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        rc != SQLITE_OK) {
        return fail(rc);
    }
    if (empty) {
        if (rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr); rc != SQLITE_OK) {
            return fail(rc);
        }
        if (rc = prepare(kUpsert, connection.upsert); rc != SQLITE_OK) {
            return fail(rc);
        }
    }
    // IMMEDIATE takes the write lock at the start of a group, so the commit cannot fail for
    // want of it.
    if (rc = prepare("BEGIN IMMEDIATE", connection.begin); rc != SQLITE_OK) {
        return fail(rc);
    }
    if (rc = prepare("COMMIT", connection.commit); rc != SQLITE_OK) {
        return fail(rc);
    }
    if (rc = prepare("ROLLBACK", connection.rollback); rc != SQLITE_OK) {
        return fail(rc);
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    attempt.outcome = Outcome::Ready;
    attempt.problem = StoreProblem::None;
    attempt.connection = std::move(connection);
    return attempt;
}

bool SettingsStore::readOnly() {
    // Plain read-only first; where even that needs to write (a WAL file in a read-only
    // folder), as an unchanging file.
    for (const char* mode : {"?mode=ro", "?immutable=1"}) {
        sqlite3* raw = nullptr;
        const std::string uri = uriPath(path_) + mode;
        const int rc =
            sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        const Database db(raw);
        if (rc != SQLITE_OK) {
            continue;
        }
        sqlite3_busy_timeout(raw, kBusyTimeoutMs);
        std::string text;
        if (queryText(raw, "PRAGMA integrity_check", text) != SQLITE_OK || text != "ok") {
            continue;
        }
        if (queryText(raw, "SELECT count(*) FROM sqlite_master", text) != SQLITE_OK) {
            continue;
        }
        if (text == "0") {
            return true;
        }
        std::string oversized;
        if (readValues(raw, keys_, values_, oversized) == SQLITE_OK) {
            return true;
        }
    }
    return false;
}

std::size_t SettingsStore::maxPathLength() {
    const sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    // SQLite takes a path of up to mxPathname characters with room for its longest companion
    // name ("-journal").
    constexpr std::size_t kLongestSuffix = sizeof "-journal" - 1;
    return vfs != nullptr && static_cast<std::size_t>(vfs->mxPathname) > kLongestSuffix
               ? static_cast<std::size_t>(vfs->mxPathname) - kLongestSuffix
               : 0;
}

std::unique_ptr<SettingsStore> SettingsStore::open(const fs::path& file,
                                                   std::vector<std::string> keys, Access access) {
    return openStore(file, std::move(keys), access);
}

std::unique_ptr<SettingsStore> SettingsStore::open(const fs::path& file) {
    return openStore(file, std::nullopt, Access::ReadWrite);
}

std::unique_ptr<SettingsStore> SettingsStore::openStore(const fs::path& file, KeyList keys,
                                                        Access access) {
    std::error_code error;
    // An absolute path also keeps names such as ":memory:" from meaning something to SQLite.
    fs::path path = fs::absolute(file, error);
    if (error) {
        path = file;
    }
    auto store = std::unique_ptr<SettingsStore>(new SettingsStore(path));
    store->keys_ = std::move(keys);
    // Without a file name the path is a directory by intent (or by mistake): never touch it.
    if (file.empty() || !path.has_filename()) {
        store->mayWrite_ = false;
        store->setHealth(StoreProblem::NotAFile, "no file name");
        return store;
    }
    if (path.native().size() > maxPathLength()) {
        store->mayWrite_ = false;
        store->setHealth(StoreProblem::CannotOpen, "the path is too long (" +
                                                       std::to_string(path.native().size()) +
                                                       " bytes; SQLite opens at most " +
                                                       std::to_string(maxPathLength()) + ")");
        log("settings store: cannot open " + path.string() + ": " + store->health_.detail);
        return store;
    }
    if (access == Access::ReadOnly) {
        store->mayWrite_ = false;
        if (!store->readOnly()) {
            store->values_.clear();
        }
        store->setHealth(StoreProblem::ReadOnly, "opened to be read only");
        return store;
    }
    const fs::file_status link = fs::symlink_status(path, error);
    const bool occupied = fs::exists(link);
    if (occupied && !fs::is_regular_file(fs::status(path, error))) {
        store->mayWrite_ = false;
        store->setHealth(StoreProblem::NotAFile, "something other than a file is there");
        return store;
    }
    fs::create_directories(path.parent_path(), error);
    if (error) {
        store->setHealth(folderProblem(path.parent_path(), error), error.message());
        return store;
    }

    for (const fs::path& companion : matchCompanionModes(path)) {
        log("settings store: " + companion.string() +
            " could not be written; it now has the save file's permissions");
    }
    // A set-aside that a killed process left half done is finished before the file is read:
    // a log of the damaged file must not be taken for the fresh file's own.
    if (std::optional<fs::path> resumed = resumeSetAside(path)) {
        log("settings store: " + path.string() + " was damaged; it is kept as " +
            resumed->string() + " and a fresh store is started");
        store->setAsidePath_ = std::move(*resumed);
    }
    Attempt attempt = connect(path, store->keys_, &store->values_);
    if (attempt.outcome == Outcome::Damaged) {
        // Only the file itself is moved, never what a link points to.
        std::optional<fs::path> moved;
        if (fs::is_regular_file(link)) {
            moved = setAsideFile(path);
        }
        if (!moved) {
            store->mayWrite_ = false;
            store->setHealth(StoreProblem::Damaged, attempt.detail + " (could not be set aside)");
            return store;
        }
        log("settings store: " + path.string() + " is damaged (" + attempt.detail +
            "); it is kept as " + moved->string() + " and a fresh store is started");
        store->setAsidePath_ = std::move(*moved);
        const bool carried = attempt.keepsValues && !store->values_.empty();
        if (!attempt.keepsValues) {
            store->values_.clear();
        }
        attempt = connect(path, store->keys_, &store->values_);
        if (carried && attempt.outcome == Outcome::Ready) {
            // The values that were sound go into the fresh file at once.
            store->connection_ = std::move(attempt.connection);
            for (const auto& [key, value] : store->values_) {
                if (!std::holds_alternative<Foreign>(value)) {
                    store->changed_.insert(key);
                }
            }
            if (!store->changed_.empty()) {
                ++storesWithUnsavedValues();
            }
            store->flush();
            endSetAside(store->setAsidePath_);
            return store;
        }
    }
    switch (attempt.outcome) {
    case Outcome::Ready:
        store->connection_ = std::move(attempt.connection);
        if (store->recoveredFromDamage()) {
            endSetAside(store->setAsidePath_);
        }
        break;
    case Outcome::ReadOnly:
        store->setHealth(StoreProblem::ReadOnly, attempt.detail);
        break;
    case Outcome::Damaged:
    case Outcome::NotAStore:
        store->values_.clear();
        store->mayWrite_ = false;
        store->setHealth(attempt.problem, attempt.detail);
        break;
    case Outcome::Failed:
        store->values_.clear();
        if (fs::exists(fs::symlink_status(path, error)) && !store->readOnly()) {
            store->mayWrite_ = false;
        }
        store->setHealth(attempt.problem, attempt.detail);
        break;
    }
    if (!store->health_.saving()) {
        store->failureLogged_ = true;
        log("settings store: cannot save to " + path.string() + ": " +
            std::string(describeProblem(store->health_.problem)) + " (" + store->health_.detail +
            ")" + (store->mayWrite_ ? "" : "; the file is left as it is"));
    }
    return store;
}

SettingsStore::~SettingsStore() {
    flush();
    forgetChanges();
}

bool SettingsStore::anyUnsavedValues() {
    return storesWithUnsavedValues().load() > 0;
}

void SettingsStore::forgetChanges() {
    if (!changed_.empty()) {
        changed_.clear();
        --storesWithUnsavedValues();
    }
}

void SettingsStore::noteUnnamedRead(std::string_view key) const {
    if (!keys_ || std::find(keys_->begin(), keys_->end(), key) != keys_->end()) {
        return;
    }
    if (unnamedReads_.emplace(key).second) {
        log("settings store: \"" + std::string(key) +
            "\" is read but was not named when the store opened, so no stored value of it is "
            "seen");
    }
}

int SettingsStore::getIntegerForKey(std::string_view key, int defaultValue) const {
    const auto found = values_.find(key);
    if (found == values_.end()) {
        noteUnnamedRead(key);
        return defaultValue;
    }
    const auto* stored = std::get_if<std::int64_t>(&found->second);
    // Only a value this store wrote is trusted; anything wider was not.
    if (stored == nullptr || *stored < INT_MIN || *stored > INT_MAX) {
        return defaultValue;
    }
    return static_cast<int>(*stored);
}

std::optional<std::vector<std::uint8_t>> SettingsStore::getDataForKey(std::string_view key) const {
    const auto found = values_.find(key);
    if (found == values_.end()) {
        noteUnnamedRead(key);
        return std::nullopt;
    }
    if (const auto* bytes = std::get_if<Bytes>(&found->second)) {
        return *bytes;
    }
    return std::nullopt;
}

void SettingsStore::setIntegerForKey(std::string_view key, int value) {
    set(key, Value(static_cast<std::int64_t>(value)));
}

void SettingsStore::setDataForKey(std::string_view key, std::span<const std::uint8_t> bytes) {
    set(key, Value(Bytes(bytes.begin(), bytes.end())));
}

void SettingsStore::set(std::string_view key, Value value) {
    const auto found = values_.find(key);
    if (found != values_.end()) {
        if (found->second == value) {
            return;
        }
        found->second = std::move(value);
    } else {
        values_.emplace(std::string(key), std::move(value));
    }
    if (changed_.empty()) {
        ++storesWithUnsavedValues();
    }
    changed_.emplace(key);
}

namespace {
std::function<void()>& afterSaveHook() {
    static std::function<void()> hook;
    return hook;
}
} // namespace

void SettingsStore::setAfterSave(std::function<void()> hook) {
    afterSaveHook() = std::move(hook);
}

void SettingsStore::setCopyProblem(StoreProblem problem, std::string detail) {
    if (copyHealth_.problem == problem && copyHealth_.detail == detail) {
        return;
    }
    copyHealth_.problem = problem;
    copyHealth_.detail = std::move(detail);
    ++healthChanges_;
}

void SettingsStore::setHealth(StoreProblem problem, std::string detail) {
    if (health_.problem == problem && health_.detail == detail) {
        return;
    }
    health_.problem = problem;
    health_.detail = std::move(detail);
    ++healthChanges_;
}

bool SettingsStore::writeMarked() {
    sqlite3* db = connection_->db.get();
    sqlite3_stmt* upsert = connection_->upsert.get();
    bool written = stepToDone(connection_->begin.get());
    for (auto key = changed_.begin(); written && key != changed_.end(); ++key) {
        const StatementReset reset(upsert);
        const Value& value = values_.at(*key);
        written = sqlite3_bind_text64(upsert, 1, key->data(), key->size(), SQLITE_STATIC,
                                      SQLITE_UTF8) == SQLITE_OK;
        if (const auto* integer = std::get_if<std::int64_t>(&value)) {
            written = written && sqlite3_bind_int64(upsert, 2, *integer) == SQLITE_OK;
        } else if (const auto* bytes = std::get_if<Bytes>(&value)) {
            // sqlite3_bind_blob without data would bind NULL instead of an empty blob.
            written = written &&
                      (bytes->empty() ? sqlite3_bind_zeroblob(upsert, 2, 0)
                                      : sqlite3_bind_blob64(upsert, 2, bytes->data(), bytes->size(),
                                                            SQLITE_STATIC)) == SQLITE_OK;
        } else {
            continue; // never set through this store, so never marked
        }
        written = written && sqlite3_step(upsert) == SQLITE_DONE;
    }
    written = written && stepToDone(connection_->commit.get());
    if (written) {
        return true;
    }
    const int rc = sqlite3_extended_errcode(db);
    std::string detail = describeSqlite(db, rc);
    const StoreProblem problem = problemFromSqlite(rc, systemError(db, rc));
    // Give the group up rather than keep holding the write lock with it.
    if (sqlite3_get_autocommit(db) == 0) {
        (void)stepToDone(connection_->rollback.get());
    }
    // A full disk or a busy file passes; after anything else the file is opened afresh.
    if (problem != StoreProblem::DiskFull && problem != StoreProblem::Locked) {
        connection_.reset();
    }
    setHealth(problem, std::move(detail));
    return false;
}

void SettingsStore::flush() {
    lastFlushFailed_ = false;
    if (changed_.empty()) {
        return;
    }
    bool saved = false;
    if (mayWrite_) {
        if (!connection_) {
            std::error_code error;
            fs::create_directories(path_.parent_path(), error);
            Attempt attempt = connect(path_, keys_, nullptr);
            if (attempt.outcome == Outcome::Ready) {
                connection_ = std::move(attempt.connection);
            } else {
                setHealth(attempt.problem, std::move(attempt.detail));
            }
        }
        saved = connection_ && writeMarked();
    }
    if (saved) {
        forgetChanges();
        if (failureLogged_) {
            log("settings store: saving to " + path_.string() + " again");
        }
        failureLogged_ = false;
        setHealth(StoreProblem::None, "");
        if (afterSaveHook()) {
            afterSaveHook()();
        }
        return;
    }
    lastFlushFailed_ = true;
    ++failedFlushes_;
    if (!failureLogged_) {
        failureLogged_ = true;
        log("settings store: cannot save to " + path_.string() + ": " +
            std::string(describeProblem(health_.problem)) + " (" + health_.detail + ")");
    }
}

} // namespace eng
