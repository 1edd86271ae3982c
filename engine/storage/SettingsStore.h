#pragma once

#include "engine/storage/StoreHealth.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

// The game's persistent settings: 32-bit integers and byte blobs per key, in one SQLite file.
// The values live in memory: the keys the program names are read when the store opens (other
// keys read as absent until written), and a value larger than kMaxValueBytes is taken as
// damage without being read into memory. A write changes memory and marks
// the key, and flush() writes the marked keys in one transaction, so a group of writes
// followed by a flush lands atomically and a killed process leaves every value as of the last
// flush. Only keys changed since the last successful flush are written: values that someone
// else changed in the file meanwhile are not overwritten with old ones.
//
// A flush that fails (full disk, read-only folder, file held by another program) keeps the
// marked values in memory and the next flush tries again; health() tells why saving fails, and
// the first failure of a run of them is logged on stderr. Only a file that SQLite finds damaged
// is set aside (kept, under a new name) and replaced by a fresh one.
// Keys share one namespace: the last write decides whether a key holds an integer or a blob.
// Use from one thread.
class SettingsStore {
public:
    // The largest value a sound file holds; a larger one is damage.
    static constexpr std::size_t kMaxValueBytes = std::size_t{1} << 20;

    // ReadOnly: the file is read but never written, whatever happens to the folder later (a
    // process that could not lock its data folder).
    enum class Access { ReadWrite, ReadOnly };

    // Opens or creates `file` (and its parent directories) and reads the values of `keys`.
    // Never returns null and never touches a file it cannot read: when the file cannot be
    // written it is read if possible and writes wait in memory. A damaged file (one SQLite
    // cannot read for any reason that does not pass, or holding a value larger than
    // kMaxValueBytes) is set aside as "<file>.corrupt-<n>" with its companions and a fresh one
    // started. Nothing that is not a regular file is ever moved.
    [[nodiscard]] static std::unique_ptr<SettingsStore> open(const std::filesystem::path& file,
                                                             std::vector<std::string> keys,
                                                             Access access = Access::ReadWrite);
    // The same, reading every key the file holds: for tests and tools that look at a whole
    // file. A program names its keys.
    [[nodiscard]] static std::unique_ptr<SettingsStore> open(const std::filesystem::path& file);

    // The longest path of a store file that SQLite opens.
    [[nodiscard]] static std::size_t maxPathLength();

    ~SettingsStore(); // flushes
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // `defaultValue` when the key is absent, holds a blob, or holds an integer outside 32 bits.
    [[nodiscard]] int getIntegerForKey(std::string_view key, int defaultValue) const;
    void setIntegerForKey(std::string_view key, int value);

    // std::nullopt when the key is absent or holds an integer. An empty blob comes back as an
    // empty vector.
    [[nodiscard]] std::optional<std::vector<std::uint8_t>>
    getDataForKey(std::string_view key) const;
    void setDataForKey(std::string_view key, std::span<const std::uint8_t> bytes);

    // Writes every key changed since the last successful flush as one transaction. Once it has
    // returned with lastFlushFailed() false, the values survive a crash of the process.
    void flush();

    // True while any open store holds values its file does not have yet. Safe to ask from any
    // thread: the exit watchdog asks it while the main thread may be stuck in a library.
    [[nodiscard]] static bool anyUnsavedValues();

    // True when the last flush() left changed values unsaved (they are still in memory).
    [[nodiscard]] bool lastFlushFailed() const { return lastFlushFailed_; }
    // How many flushes since the store opened left values unsaved.
    [[nodiscard]] int failedFlushes() const { return failedFlushes_; }
    // Why values cannot be saved right now (None while they can, or nothing is waiting).
    // A problem of the file comes first, then one of the platform's copy of it.
    [[nodiscard]] const StoreHealth& health() const {
        return health_.saving() ? copyHealth_ : health_;
    }
    // Counts changes of health(), so a watcher can tell when to look again.
    [[nodiscard]] std::uint64_t healthChanges() const { return healthChanges_; }

    // True when open() found a damaged file and renamed it to setAsidePath().
    [[nodiscard]] bool recoveredFromDamage() const { return !setAsidePath_.empty(); }
    [[nodiscard]] const std::filesystem::path& setAsidePath() const { return setAsidePath_; }

    // True while the store holds the file open for writing.
    [[nodiscard]] bool isPersistent() const { return connection_.has_value(); }
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

    // Where the platform keeps a copy of the data folder outside the file system the store
    // writes (a browser's storage): `hook` runs after every flush that wrote the file, and
    // the copy's own failures are told through setCopyProblem(). One hook for the process;
    // empty: none.
    static void setAfterSave(std::function<void()> hook);
    // Why the copy cannot be kept up to date (None once it can): shown as health() while the
    // file itself saves.
    void setCopyProblem(StoreProblem problem, std::string detail);

    // Where failure and recovery lines go (stderr unless a test installs another sink).
    static void setLogSink(std::function<void(const std::string&)> sink);

private:
    struct CloseDatabase {
        void operator()(sqlite3* db) const noexcept;
    };
    struct FinalizeStatement {
        void operator()(sqlite3_stmt* statement) const noexcept;
    };
    using Database = std::unique_ptr<sqlite3, CloseDatabase>;
    using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;
    using Bytes = std::vector<std::uint8_t>;
    // A value of another type (text, real) that some other writer left reads as absent.
    struct Foreign {
        bool operator==(const Foreign&) const = default;
    };
    using Value = std::variant<std::int64_t, Bytes, Foreign>;

    // A read-write connection with its prepared statements.
    struct Connection {
        Database db; // first member: outlives the statements below
        Statement upsert;
        Statement begin;
        Statement commit;
        Statement rollback;
    };
    enum class Outcome { Ready, ReadOnly, Damaged, NotAStore, Failed };
    struct Attempt {
        Outcome outcome = Outcome::Failed;
        StoreProblem problem = StoreProblem::CannotOpen;
        std::string detail;
        std::optional<Connection> connection; // when Ready
        bool keepsValues = false;             // Damaged, yet the values read are sound and go on
    };

    using Values = std::map<std::string, Value, std::less<>>;
    // The keys read at open; std::nullopt: every key.
    using KeyList = std::optional<std::vector<std::string>>;

    explicit SettingsStore(std::filesystem::path path) : path_(std::move(path)) {}

    [[nodiscard]] static std::unique_ptr<SettingsStore> openStore(const std::filesystem::path& file,
                                                                  KeyList keys, Access access);
    // Opens the file for writing, checks it through, and reads the values of `keys` into
    // `values` when given. ReadOnly means the values were read but the file cannot be written.
    [[nodiscard]] static Attempt connect(const std::filesystem::path& path, const KeyList& keys,
                                         Values* values);
    // Reads the values of `keys` (every key when std::nullopt) into `values`. A blob larger
    // than kMaxValueBytes is not read: its key goes to `oversized`, and the result is
    // SQLITE_TOOBIG.
    [[nodiscard]] static int readValues(sqlite3* db, const KeyList& keys, Values& values,
                                        std::string& oversized);
    // Reads the values of a file that is not opened for writing; false if nothing could be
    // read.
    [[nodiscard]] bool readOnly();
    [[nodiscard]] bool writeMarked();
    void setHealth(StoreProblem problem, std::string detail);
    void set(std::string_view key, Value value);
    // Logs, once per key, a read of a key that was not named when the store opened: its
    // stored value is never seen (a key left out of the program's list).
    void noteUnnamedRead(std::string_view key) const;
    // Empties the set of changed keys, keeping the count of stores with unsaved values.
    void forgetChanges();

    std::filesystem::path path_;
    KeyList keys_;
    Values values_;
    mutable std::set<std::string, std::less<>> unnamedReads_;
    std::set<std::string, std::less<>> changed_;
    std::optional<Connection> connection_;
    std::filesystem::path setAsidePath_;
    StoreHealth health_;
    StoreHealth copyHealth_;
    std::uint64_t healthChanges_ = 0;
    // False when the file exists but could not be read: writing it would overwrite values
    // never seen, so this store never does.
    bool mayWrite_ = true;
    bool lastFlushFailed_ = false;
    int failedFlushes_ = 0;
    bool failureLogged_ = false;
};

} // namespace eng
