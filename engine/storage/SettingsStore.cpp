#include "engine/storage/SettingsStore.h"

#include "engine/storage/SetAsideFile.h"

#include <climits>
#include <sqlite3.h>

#include <string>
#include <system_error>
#include <utility>

namespace eng {

namespace {

namespace fs = std::filesystem;

// Values of either type live in one untyped column, so the last write decides the type.
constexpr const char* kCreateTable = "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, "
                                     "value NOT NULL) WITHOUT ROWID";
constexpr const char* kSelect = "SELECT value FROM settings WHERE key = ?1";
constexpr const char* kUpsert = "INSERT INTO settings (key, value) VALUES (?1, ?2) "
                                "ON CONFLICT (key) DO UPDATE SET value = excluded.value";

// Long enough to ride out another connection's checkpoint, short enough not to stall a frame
// for long when something else holds the file.
constexpr int kBusyTimeoutMs = 100;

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

bool bindKey(sqlite3_stmt* statement, std::string_view key) {
    // A null pointer would bind SQL NULL; the empty key is an ordinary key.
    const char* text = key.data() != nullptr ? key.data() : "";
    return sqlite3_bind_text64(statement, 1, text, key.size(), SQLITE_STATIC, SQLITE_UTF8) ==
           SQLITE_OK;
}

bool bindBlob(sqlite3_stmt* statement, std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) {
        // sqlite3_bind_blob without data would bind NULL instead of an empty blob.
        return sqlite3_bind_zeroblob(statement, 2, 0) == SQLITE_OK;
    }
    return sqlite3_bind_blob64(statement, 2, bytes.data(), bytes.size(), SQLITE_STATIC) ==
           SQLITE_OK;
}

bool stepToDone(sqlite3_stmt* statement) {
    const StatementReset reset(statement);
    return sqlite3_step(statement) == SQLITE_DONE;
}

// Runs `sql` and gives the first column of its first row as text ("" when there is no row).
int queryText(sqlite3* db, const char* sql, std::string& text) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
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
    sqlite3_finalize(raw);
    return rc;
}

} // namespace

void SettingsStore::CloseDatabase::operator()(sqlite3* db) const noexcept {
    sqlite3_close(db);
}

void SettingsStore::FinalizeStatement::operator()(sqlite3_stmt* statement) const noexcept {
    sqlite3_finalize(statement);
}

SettingsStore::ConnectResult SettingsStore::connect(const char* name, bool inMemory) {
    ConnectResult result;
    Connection connection;
    const auto fail = [&result](int rc) {
        const int primary = rc & 0xff;
        const bool transient =
            primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_NOMEM;
        result.failure = transient ? ConnectFailure::Transient : ConnectFailure::FileUnusable;
        return std::move(result);
    };
    const auto prepare = [&connection](const char* sql, Statement& statement) {
        sqlite3_stmt* raw = nullptr;
        const int rc = sqlite3_prepare_v3(connection.db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT,
                                          &raw, nullptr);
        statement.reset(raw);
        return rc;
    };

    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(name, &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    connection.db.reset(raw); // the handle needs closing even when opening failed
    if (rc != SQLITE_OK) {
        return fail(rc);
    }
    sqlite3* db = raw;
    // Until the file has proved usable, closing must not fold its WAL back into it: a file
    // that gets set aside keeps the bytes it had.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);

    std::string text;
    if (rc = queryText(db, "PRAGMA quick_check", text); rc != SQLITE_OK) {
        return fail(rc);
    }
    if (text != "ok") {
        return fail(SQLITE_CORRUPT);
    }
    if (rc = queryText(db, "SELECT count(*) FROM sqlite_master", text); rc != SQLITE_OK) {
        return fail(rc);
    }
    const bool empty = text == "0";
    // A database with a schema must be ours: the statements must compile against it. Checked
    // before anything is written, so a foreign file is set aside untouched.
    if (!empty) {
        if (rc = prepare(kSelect, connection.select); rc != SQLITE_OK) {
            return fail(rc);
        }
        if (rc = prepare(kUpsert, connection.upsert); rc != SQLITE_OK) {
            return fail(rc);
        }
    }
    if (!inMemory) {
        // WAL with synchronous=NORMAL: a commit is one append to the log, and a committed
        // transaction survives a killed process (not a power cut).
        if (rc = queryText(db, "PRAGMA journal_mode=WAL", text); rc != SQLITE_OK) {
            return fail(rc);
        }
        if (text != "wal") {
            return fail(SQLITE_CANTOPEN);
        }
        if (rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
            rc != SQLITE_OK) {
            return fail(rc);
        }
    }
    if (empty) {
        if (rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr); rc != SQLITE_OK) {
            return fail(rc);
        }
        if (rc = prepare(kSelect, connection.select); rc != SQLITE_OK) {
            return fail(rc);
        }
        if (rc = prepare(kUpsert, connection.upsert); rc != SQLITE_OK) {
            return fail(rc);
        }
    }
    // IMMEDIATE takes the write lock at the first write of a group, so the commit cannot fail
    // for want of it.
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
    result.connection = std::move(connection);
    return result;
}

std::optional<SettingsStore::Connection> SettingsStore::connectInMemory() {
    return connect(":memory:", true).connection;
}

std::unique_ptr<SettingsStore> SettingsStore::open(const fs::path& file) {
    std::error_code error;
    // An absolute path also keeps names such as ":memory:" from meaning something to SQLite.
    fs::path path = fs::absolute(file, error);
    if (error) {
        path = file;
    }
    // Without a file name the path is a directory by intent (or by mistake): never move it.
    const bool named = !file.empty() && path.has_filename();
    if (named) {
        fs::create_directories(path.parent_path(), error);
    }
    const bool occupied = fs::exists(fs::symlink_status(path, error));
    ConnectResult attempt;
    if (named && (!occupied || fs::is_regular_file(fs::status(path, error)))) {
        attempt = connect(path.c_str(), false);
    }
    fs::path setAside;
    if (named && occupied && !attempt.connection &&
        attempt.failure == ConnectFailure::FileUnusable) {
        if (std::optional<fs::path> moved = setAsideFile(path)) {
            setAside = std::move(*moved);
            attempt = connect(path.c_str(), false);
        }
    }

    const bool persistent = attempt.connection.has_value();
    std::optional<Connection> connection =
        persistent ? std::move(attempt.connection) : connectInMemory();
    // Without even a memory database every read gives its default and every write fails.
    auto store = std::unique_ptr<SettingsStore>(
        new SettingsStore(connection ? std::move(*connection) : Connection{}));
    store->setAsidePath_ = std::move(setAside);
    store->persistent_ = persistent;
    return store;
}

SettingsStore::SettingsStore(Connection connection) : connection_(std::move(connection)) {}

SettingsStore::~SettingsStore() {
    flush();
}

int SettingsStore::getIntegerForKey(std::string_view key, int defaultValue) const {
    sqlite3_stmt* select = connection_.select.get();
    if (select == nullptr) {
        return defaultValue;
    }
    const StatementReset reset(select);
    if (!bindKey(select, key) || sqlite3_step(select) != SQLITE_ROW ||
        sqlite3_column_type(select, 0) != SQLITE_INTEGER) {
        return defaultValue;
    }
    const sqlite3_int64 stored = sqlite3_column_int64(select, 0);
    // Only a value this store wrote is trusted; anything wider was not.
    if (stored < INT_MIN || stored > INT_MAX) {
        return defaultValue;
    }
    return static_cast<int>(stored);
}

std::optional<std::vector<std::uint8_t>> SettingsStore::getDataForKey(std::string_view key) const {
    sqlite3_stmt* select = connection_.select.get();
    if (select == nullptr) {
        return std::nullopt;
    }
    const StatementReset reset(select);
    if (!bindKey(select, key) || sqlite3_step(select) != SQLITE_ROW ||
        sqlite3_column_type(select, 0) != SQLITE_BLOB) {
        return std::nullopt;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(select, 0));
    const int size = sqlite3_column_bytes(select, 0);
    if (size == 0) {
        return std::vector<std::uint8_t>{};
    }
    if (bytes == nullptr) { // out of memory while reading
        return std::nullopt;
    }
    return std::vector<std::uint8_t>(bytes, bytes + size);
}

void SettingsStore::setIntegerForKey(std::string_view key, int value) {
    bool written = false;
    if (sqlite3_stmt* upsert = connection_.upsert.get()) {
        const StatementReset reset(upsert);
        written = bindKey(upsert, key) && sqlite3_bind_int(upsert, 2, value) == SQLITE_OK &&
                  runBoundUpsert();
    }
    writeFailedSinceFlush_ = writeFailedSinceFlush_ || !written;
}

void SettingsStore::setDataForKey(std::string_view key, std::span<const std::uint8_t> bytes) {
    bool written = false;
    if (sqlite3_stmt* upsert = connection_.upsert.get()) {
        const StatementReset reset(upsert);
        written = bindKey(upsert, key) && bindBlob(upsert, bytes) && runBoundUpsert();
    }
    writeFailedSinceFlush_ = writeFailedSinceFlush_ || !written;
}

bool SettingsStore::runBoundUpsert() {
    sqlite3* db = connection_.db.get();
    if (sqlite3_get_autocommit(db) != 0 && !stepToDone(connection_.begin.get())) {
        return false;
    }
    // A failed statement undoes only itself; the rest of the group stays in the transaction
    // (unless SQLite rolled it all back, which the flush then reports).
    return sqlite3_step(connection_.upsert.get()) == SQLITE_DONE;
}

void SettingsStore::flush() {
    bool durable = !writeFailedSinceFlush_;
    writeFailedSinceFlush_ = false;
    sqlite3* db = connection_.db.get();
    if (db != nullptr && sqlite3_get_autocommit(db) == 0 && !stepToDone(connection_.commit.get())) {
        durable = false;
        // Give the group up rather than keep holding the write lock with it.
        if (sqlite3_get_autocommit(db) == 0) {
            (void)stepToDone(connection_.rollback.get());
        }
    }
    lastFlushFailed_ = !durable;
}

} // namespace eng
