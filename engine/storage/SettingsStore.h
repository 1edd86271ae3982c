#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

// The game's persistent settings: 32-bit integers and byte blobs per key, in one SQLite file.
// Writes collect in one open transaction that flush() commits, so a group of writes followed by
// a flush lands atomically and a killed process leaves every value as of the last flush.
// Keys share one namespace: the last write decides whether a key holds an integer or a blob.
// Use from one thread, and open each file through one store only (a write holds the file's
// write lock until the next flush).
class SettingsStore {
public:
    // Opens or creates `file` (and its parent directories). Never returns null: a file that
    // SQLite cannot use as a settings store is renamed to "<file>.corrupt-<n>" and a fresh one
    // started; when no file can be used at all (nowhere to create one, or the file is locked
    // by another process), the store lives in memory for this process.
    [[nodiscard]] static std::unique_ptr<SettingsStore> open(const std::filesystem::path& file);

    ~SettingsStore(); // flushes
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // `defaultValue` when the key is absent, holds a blob, or cannot be read.
    [[nodiscard]] int getIntegerForKey(std::string_view key, int defaultValue) const;
    void setIntegerForKey(std::string_view key, int value);

    // std::nullopt when the key is absent, holds an integer, or cannot be read. An empty blob
    // comes back as an empty vector.
    [[nodiscard]] std::optional<std::vector<std::uint8_t>>
    getDataForKey(std::string_view key) const;
    void setDataForKey(std::string_view key, std::span<const std::uint8_t> bytes);

    // Commits every write since the previous flush as one transaction. Once it has returned
    // (and lastFlushFailed() is false) the values survive a crash of the process.
    void flush();

    // True when the last flush() did not make every write before it durable: a write failed
    // on its way in or the commit failed (those writes then read back as before).
    [[nodiscard]] bool lastFlushFailed() const { return lastFlushFailed_; }

    // True when open() found an unusable file and renamed it to setAsidePath().
    [[nodiscard]] bool recoveredFromDamage() const { return !setAsidePath_.empty(); }
    [[nodiscard]] const std::filesystem::path& setAsidePath() const { return setAsidePath_; }

    // False when the store could not use any file and keeps its values in memory only.
    [[nodiscard]] bool isPersistent() const { return persistent_; }

private:
    struct CloseDatabase {
        void operator()(sqlite3* db) const noexcept;
    };
    struct FinalizeStatement {
        void operator()(sqlite3_stmt* statement) const noexcept;
    };
    using Database = std::unique_ptr<sqlite3, CloseDatabase>;
    using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

    // A usable connection with its prepared statements; produced by connect().
    struct Connection {
        Database db; // first member: outlives the statements below
        Statement select;
        Statement upsert;
        Statement begin;
        Statement commit;
        Statement rollback;
    };
    enum class ConnectFailure { FileUnusable, Transient };
    struct ConnectResult {
        std::optional<Connection> connection;
        ConnectFailure failure = ConnectFailure::FileUnusable;
    };

    explicit SettingsStore(Connection connection);

    // Opens `name` and checks that it is a sound settings database, or makes it one if empty.
    [[nodiscard]] static ConnectResult connect(const char* name, bool inMemory);
    [[nodiscard]] static std::optional<Connection> connectInMemory();

    // Runs the bound upsert inside the group's transaction, opening it first if needed.
    [[nodiscard]] bool runBoundUpsert();

    Connection connection_;
    std::filesystem::path setAsidePath_;
    bool persistent_ = false;
    bool writeFailedSinceFlush_ = false;
    bool lastFlushFailed_ = false;
};

} // namespace eng
