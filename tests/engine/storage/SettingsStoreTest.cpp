/*
 * Runs the settings store against real files in a temporary directory and checks that what it
 * saves can be read back, and that a file it can't use is handled without losing data. Most tests
 * follow one path: prepare a file, open a store on it, set values, flush or destroy the store,
 * then open the same path again to see what reached the disk. Damage is made by editing bytes or
 * through SQLite directly, always after the store that wrote the file has been destroyed. Two
 * tables of cases separate files that must be set aside and replaced from those that must be left
 * untouched. Unsaved values and the log sink are reached through static functions, so tests that
 * use them depend on state shared by the whole process.
 */
#include "engine/storage/SettingsStore.h"

#include "support/TempDir.h"

#include <climits>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using eng::SettingsStore;
using Bytes = std::vector<std::uint8_t>;

// Reads the whole file unformatted, so whitespace and zero bytes survive. A file that can't be
// opened gives an empty string, the same as an empty file.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces any earlier content. The stream is a temporary, closed at the end of the statement, so
// the bytes can be read by the next one; an empty string still creates the file.
void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Every regular file at or below `path` with its bytes, keyed by its path relative to `path`.
std::map<std::string, std::string> snapshot(const fs::path& path) {
    std::map<std::string, std::string> files;
    // A single file is stored under the empty key. A missing path or a pipe matches neither branch
    // and gives an empty map, so a pipe is never opened, which could block.
    if (fs::is_regular_file(path)) {
        files[""] = readFile(path);
    } else if (fs::is_directory(path)) {
        for (const auto& entry : fs::recursive_directory_iterator(path)) {
            if (entry.is_regular_file()) {
                files[fs::relative(entry.path(), path).string()] = readFile(entry.path());
            }
        }
    }
    return files;
}

// Since 31 is odd, the pattern goes through all 256 byte values before it repeats: i = 8 gives
// 255, and i = 231 gives 7168, which is 0 in a byte. The same size always gives the same bytes, so
// tests rebuild the expected value instead of keeping it.
Bytes patternBytes(std::size_t size) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 31 + 7); // runs through 0x00 and 0xff
    }
    return bytes;
}

fs::path withSuffix(const fs::path& path, const std::string& suffix) {
    fs::path result = path;
    // Appends to the file name itself, as in settings.db-wal; the / operator would make a child
    // path instead.
    result += suffix;
    return result;
}

// GoogleTest builds a new fixture object for each test, so tests don't share a directory. Within
// one test, all stores opened on file() meet on the same path.
class SettingsStoreTest : public ::testing::Test {
protected:
    [[nodiscard]] fs::path file() const { return dir_.path() / "settings.db"; }

    // Opens file() and expects neither the memory fallback nor a recovery. Calling it again after
    // the first store is gone is how tests prove that values came from disk. The checks are
    // EXPECTs, so the store is returned even when one of them fails.
    [[nodiscard]] std::unique_ptr<SettingsStore> openClean() const {
        auto store = SettingsStore::open(file());
        EXPECT_TRUE(store->isPersistent());
        EXPECT_FALSE(store->recoveredFromDamage());
        return store;
    }

    TempDir dir_;
};

TEST_F(SettingsStoreTest, IntegersRoundTripBeforeAndAfterReopen) {
    const std::vector<std::pair<std::string, int>> values{
        {"zero", 0}, {"one", 1}, {"minus", -1}, {"lowest", INT_MIN}, {"highest", INT_MAX}};
    {
        auto store = openClean();
        for (const auto& [key, value] : values) {
            store->setIntegerForKey(key, value);
        }
        for (const auto& [key, value] : values) {
            // 12345 is none of the stored values, so a lost key can't pass for a correct one, as a
            // default of 0 would for "zero".
            EXPECT_EQ(store->getIntegerForKey(key, 12345), value) << key << " before the flush";
        }
        store->flush();
        EXPECT_FALSE(store->lastFlushFailed());
    }
    // The first store was destroyed with its scope, so these values can come from the file alone.
    auto store = openClean();
    for (const auto& [key, value] : values) {
        EXPECT_EQ(store->getIntegerForKey(key, 12345), value) << key << " after reopening";
    }
}

TEST_F(SettingsStoreTest, BlobsRoundTripByteForByteIncludingEmpty) {
    // Size 0 checks that an empty blob stays distinct from an absent key. 100000 bytes exceed
    // SQLite's largest page size of 65536, so that value has to span several pages.
    const std::vector<std::size_t> sizes{0, 1, 16, 284, 800, 100000};
    {
        auto store = openClean();
        for (std::size_t size : sizes) {
            store->setDataForKey("blob" + std::to_string(size), patternBytes(size));
        }
        store->flush();
    }
    auto store = openClean();
    for (std::size_t size : sizes) {
        const std::optional<Bytes> read = store->getDataForKey("blob" + std::to_string(size));
        // Fatal, because the next line dereferences the optional.
        ASSERT_TRUE(read.has_value()) << size;
        EXPECT_EQ(*read, patternBytes(size)) << size;
    }
}

TEST_F(SettingsStoreTest, AbsentKeysAndKeysOfTheOtherTypeGiveDefaults) {
    auto store = openClean();
    store->setIntegerForKey("number", 5);
    store->setDataForKey("blob", patternBytes(4));

    EXPECT_EQ(store->getIntegerForKey("missing", 7), 7);
    EXPECT_EQ(store->getIntegerForKey("missing", -1), -1);
    EXPECT_EQ(store->getDataForKey("missing"), std::nullopt);
    // A key that holds the other type counts as absent: the blob getter does not turn 5 into
    // bytes, and the integer getter below returns its default of 3.
    EXPECT_EQ(store->getDataForKey("number"), std::nullopt);
    EXPECT_EQ(store->getIntegerForKey("blob", 3), 3);
}

TEST_F(SettingsStoreTest, OverwriteKeepsTheLastValueAndType) {
    {
        auto store = openClean();
        store->setIntegerForKey("count", 1);
        store->flush();
        store->setIntegerForKey("count", 2);
        // Saved at 800 bytes and later replaced by 3, so a value that was merely overwritten at
        // its start would show by its length.
        store->setDataForKey("record", patternBytes(800));
        store->flush();
        store->setDataForKey("record", patternBytes(3));
        // One key holds one value of one type: after the blob is set, the integer 9 must be gone,
        // not kept beside it. This last batch has no explicit flush and reaches the file when the
        // store is destroyed.
        store->setIntegerForKey("switch", 9);
        store->setDataForKey("switch", patternBytes(2));
        EXPECT_EQ(store->getDataForKey("record"), patternBytes(3));
        EXPECT_EQ(store->getIntegerForKey("switch", -1), -1);
    }
    auto store = openClean();
    EXPECT_EQ(store->getIntegerForKey("count", 0), 2);
    EXPECT_EQ(store->getDataForKey("record"), patternBytes(3));
    EXPECT_EQ(store->getDataForKey("switch"), patternBytes(2));
    EXPECT_EQ(store->getIntegerForKey("switch", -1), -1);
}

// Keys come from outside: they must be bound as values, never become part of the SQL.
TEST_F(SettingsStoreTest, AnyKeyIsItsOwnKey) {
    using namespace std::string_literals;
    // The s suffix keeps the zero byte inside the third key. Without it the literal would end at
    // "a", repeat the second key and replace its 101 with 102. "a" and "A" check that keys differ
    // by case.
    const std::vector<std::string> keys{
        "", "a", "a\0b"s, "A", "'; DROP TABLE settings; --", "\" OR 1=1 --", "?1", "ключ"};
    {
        auto store = openClean();
        for (std::size_t i = 0; i < keys.size(); ++i) {
            // Each key gets its own number, 100 for the first and 107 for the last, so two keys
            // that fell together would show as a wrong value.
            store->setIntegerForKey(keys[i], static_cast<int>(i) + 100);
        }
        store->flush();
    }
    auto store = openClean();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(store->getIntegerForKey(keys[i], -1), static_cast<int>(i) + 100) << i;
    }
}

TEST_F(SettingsStoreTest, WritesReachTheFileOnlyWithTheFlushThatGroupsThem) {
    auto writer = openClean();
    // Saved first so that the reader below has an old value to find: it must see 1 while the
    // writer already answers 2.
    writer->setIntegerForKey("before", 1);
    writer->flush();

    writer->setDataForKey("data", patternBytes(16));
    writer->setDataForKey("matrixdata", patternBytes(284));
    writer->setIntegerForKey("before", 2);
    EXPECT_EQ(writer->getIntegerForKey("before", 0), 2) << "own writes are visible at once";
    {
        auto reader = openClean(); // reading alongside the writer is fine in WAL mode
        EXPECT_EQ(reader->getDataForKey("data"), std::nullopt);
        EXPECT_EQ(reader->getDataForKey("matrixdata"), std::nullopt);
        EXPECT_EQ(reader->getIntegerForKey("before", 0), 1);
    }

    writer->flush();
    EXPECT_FALSE(writer->lastFlushFailed());
    // A new reader is opened after the flush, so the test does not rest on whether a store that is
    // already open notices later writes.
    auto reader = openClean();
    EXPECT_EQ(reader->getDataForKey("data"), patternBytes(16));
    EXPECT_EQ(reader->getDataForKey("matrixdata"), patternBytes(284));
    EXPECT_EQ(reader->getIntegerForKey("before", 0), 2);
}

// Two stores on one file (which the game itself prevents with its lock): each writes only the
// keys it changed, so neither wipes what the other saved with a stale copy.
TEST_F(SettingsStoreTest, AFlushWritesOnlyTheKeysItChanged) {
    // Both stores are opened before either saves, so "early" has no knowledge of the "data" that
    // "late" writes next.
    auto early = openClean();
    auto late = openClean();
    late->setDataForKey("data", patternBytes(16));
    late->flush();
    early->setDataForKey("matrixdata", patternBytes(284));
    // Two writes to one key before a single flush: the last, 1, is what must reach the file.
    early->setIntegerForKey("soundeffect", 0);
    early->setIntegerForKey("soundeffect", 1);
    early->flush();
    auto reader = openClean();
    EXPECT_EQ(reader->getDataForKey("data"), patternBytes(16));
    EXPECT_EQ(reader->getDataForKey("matrixdata"), patternBytes(284));
    EXPECT_EQ(reader->getIntegerForKey("soundeffect", -1), 1);
}

TEST_F(SettingsStoreTest, DestroyingTheStoreFlushes) {
    // The returned pointer is a temporary, destroyed at the end of the statement. That destruction
    // has to write the value, because flush is never called.
    openClean()->setIntegerForKey("unflushed", 42);
    EXPECT_EQ(openClean()->getIntegerForKey("unflushed", 0), 42);
}

TEST_F(SettingsStoreTest, CreatesMissingParentDirectories) {
    // Neither "a" nor "b" exists yet, so opening must create both levels before SQLite can create
    // the file.
    const fs::path nested = dir_.path() / "a" / "b" / "settings.db";
    SettingsStore::open(nested)->setIntegerForKey("k", 3);
    ASSERT_TRUE(fs::is_regular_file(nested));
    auto store = SettingsStore::open(nested);
    EXPECT_TRUE(store->isPersistent());
    EXPECT_EQ(store->getIntegerForKey("k", 0), 3);
}

TEST_F(SettingsStoreTest, EmptyFileIsAFreshStoreNotDamage) {
    // SQLite accepts a file of zero length as an empty database. openClean then checks that the
    // store does not report it as recovered damage.
    writeFile(file(), "");
    openClean()->setIntegerForKey("k", 8);
    EXPECT_EQ(openClean()->getIntegerForKey("k", 0), 8);
}

// One way to damage a store file: make receives the path where the store will be opened and leaves
// the bad file there, with companions if the case needs them. The name labels failures.
struct Damage {
    const char* name;
    std::function<void(const fs::path& file)> make;
};

// Writes 50 × 800 = 40000 bytes of values, more than nine pages of 4096, so offsets such as 3 *
// 4096 fall inside the file. Returning destroys the store, which saves the records, so callers can
// edit the file straight afterwards.
void makeStoreWithRecords(const fs::path& file) {
    auto store = SettingsStore::open(file);
    for (int i = 0; i < 50; ++i) {
        store->setDataForKey("record" + std::to_string(i), patternBytes(800));
    }
}

void overwrite(const fs::path& file, std::size_t offset, const std::string& bytes) {
    // Opening for both reading and writing keeps the existing content; writing alone would empty
    // the file. The file must already exist, since this mode does not create one.
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(static_cast<std::streamoff>(offset));
    out << bytes;
}

// The generator's sequence is fixed by the C++ standard, so a given seed yields the same damage on
// each run. Each byte is the low part of one generated number.
std::string randomBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(random());
    }
    return bytes;
}

const std::vector<Damage>& damages() {
    // Built once on first use and kept, so the elements have stable addresses. The test relies on
    // this when it subtracts pointers to number a case.
    static const std::vector<Damage> cases{
        {"random bytes", [](const fs::path& f) { writeFile(f, randomBytes(4096, 1)); }},
        {"random bytes with WAL companions",
         [](const fs::path& f) {
             writeFile(f, randomBytes(8192, 2));
             writeFile(withSuffix(f, "-wal"), randomBytes(5000, 3));
             writeFile(withSuffix(f, "-shm"), randomBytes(32768, 4));
         }},
        {"text file", [](const fs::path& f) { writeFile(f, "volume=3\nmusic=on\n"); }},
        {"store cut to its header",
         [](const fs::path& f) {
             makeStoreWithRecords(f);
             // An SQLite database header is 100 bytes long, so the file still identifies itself as
             // a database but has none of its content.
             fs::resize_file(f, 100);
         }},
        {"store cut in half",
         [](const fs::path& f) {
             makeStoreWithRecords(f);
             // The header and the first pages remain intact while later pages, which they still
             // refer to, are gone.
             fs::resize_file(f, fs::file_size(f) / 2);
         }},
        {"store with a page overwritten",
         [](const fs::path& f) {
             makeStoreWithRecords(f);
             // Offset 12288 begins the fourth page when pages are 4096 bytes. The header is
             // untouched, so the damage shows up only when the content is examined.
             overwrite(f, 3 * 4096, std::string(4096, '\x5a'));
         }},
        {"store with a few bytes overwritten inside a page",
         [](const fs::path& f) {
             makeStoreWithRecords(f);
             // Starts at 12298, so the first 10 bytes of the page stay as they were and just 40
             // bytes after them are wrong: a smaller fault than the whole page above.
             overwrite(f, 3 * 4096 + 10, std::string(40, '\x5a'));
         }},
        // The schema format number (offsets 44-47; SQLite looks at the last byte): a number it
        // does not know makes it call the file "unsupported file format", which no time or
        // change of the machine mends.
        {"one damaged header byte at offset 47 (format 5)",
         [](const fs::path& f) {
             makeStoreWithRecords(f);
             overwrite(f, 47, "\x05");
         }},
        {"one damaged header byte at offset 47 (format 255)",
         [](const fs::path& f) {
             makeStoreWithRecords(f);
             overwrite(f, 47, "\xff");
         }},
        {"a value larger than the largest a store holds",
         [](const fs::path& f) {
             makeStoreWithRecords(f);
             sqlite3* db = nullptr;
             // ASSERT macros return from the function they stand in, so a failure here leaves the
             // lambda and the test itself goes on with this case.
             ASSERT_EQ(sqlite3_open(f.c_str(), &db), SQLITE_OK);
             // One byte over the limit, on a row that makeStoreWithRecords created. It is written
             // through SQLite directly, so the store's own setters take no part.
             const std::string sql = "UPDATE settings SET value = zeroblob(" +
                                     std::to_string(SettingsStore::kMaxValueBytes + 1) +
                                     ") WHERE key = 'record7'";
             EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
             sqlite3_close(db);
         }},
        {"store whose keys are out of order (passes quick_check)",
         [](const fs::path& f) {
             makeStoreWithRecords(f);
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open(f.c_str(), &db), SQLITE_OK);
             // The rows are first stored in the default byte order, where 'B' (66) comes before
             // 'a' (97). The schema text is then rewritten to compare without case, under which
             // 'a' comes before 'B', so the stored order contradicts the declared one although no
             // page is malformed.
             EXPECT_EQ(sqlite3_exec(db,
                                    "INSERT INTO settings VALUES ('B', 1), ('a', 2);"
                                    "PRAGMA writable_schema=ON;"
                                    "UPDATE sqlite_master SET sql='CREATE TABLE settings (key "
                                    "TEXT COLLATE NOCASE PRIMARY KEY NOT NULL, value NOT NULL) "
                                    "WITHOUT ROWID' WHERE name='settings';",
                                    nullptr, nullptr, nullptr),
                       SQLITE_OK);
             sqlite3_close(db);
         }},
    };
    return cases;
}

TEST_F(SettingsStoreTest, UnusableFileIsSetAsideWholeAndAFreshStoreStarts) {
    for (const Damage& damage : damages()) {
        SCOPED_TRACE(damage.name);
        // The position of the case in the table names its folder, "0" for the first. With a folder
        // of its own, each case starts without earlier set-aside files and can expect the number
        // 1.
        const fs::path caseDir = dir_.path() / std::to_string(&damage - damages().data());
        fs::create_directories(caseDir);
        const fs::path file = caseDir / "settings.db";
        damage.make(file);
        // The -shm file is only SQLite's index of the WAL, rebuilt whenever the WAL is opened,
        // so it must move along but need not keep its bytes.
        const bool hadShm = fs::exists(withSuffix(file, "-shm"));
        // Maps each suffix to a snapshot of that file, taken before the store opens it. Files that
        // don't exist get no entry, so the later comparison covers exactly those that were there.
        std::map<std::string, std::map<std::string, std::string>> before;
        for (const char* suffix : {"", "-wal"}) {
            if (fs::exists(withSuffix(file, suffix))) {
                before[suffix] = snapshot(withSuffix(file, suffix));
            }
        }

        {
            auto store = SettingsStore::open(file);
            EXPECT_TRUE(store->recoveredFromDamage());
            EXPECT_TRUE(store->isPersistent());
            EXPECT_EQ(store->setAsidePath(), withSuffix(file, ".corrupt-1"));
            // The new store must start empty. "record0" was in the files built by
            // makeStoreWithRecords, and "volume" is a word in the text file.
            EXPECT_EQ(store->getDataForKey("record0"), std::nullopt);
            EXPECT_EQ(store->getIntegerForKey("volume", -1), -1);
            // Shows that the replacement takes writes; the reopening at the end of the loop shows
            // that they last.
            store->setIntegerForKey("after", 6);
            store->flush();
            EXPECT_FALSE(store->lastFlushFailed());
        }
        for (const auto& [suffix, files] : before) {
            // The companion suffix goes after the number, giving settings.db.corrupt-1-wal, which
            // is the name SQLite looks for beside the moved file. Comparing with == inside
            // EXPECT_TRUE keeps whole binary files out of a failure message.
            EXPECT_TRUE(snapshot(withSuffix(file, ".corrupt-1" + suffix)) == files)
                << "the set-aside file" << suffix << " kept its bytes";
        }
        if (hadShm) {
            EXPECT_TRUE(fs::exists(withSuffix(file, ".corrupt-1-shm")));
        }

        // Recovery must happen once: the second opening finds a sound file and reports nothing.
        auto reopened = SettingsStore::open(file);
        EXPECT_FALSE(reopened->recoveredFromDamage());
        EXPECT_TRUE(reopened->isPersistent());
        EXPECT_EQ(reopened->getIntegerForKey("after", 0), 6);
    }
}

// A write version SQLite does not know (header byte 18) opens the file for reading only, for
// good: no change of the machine would ever let a save through. Damage, yet every value is
// sound: they go on in the fresh file, and the file is kept aside as it was.
TEST_F(SettingsStoreTest, AHeaderThatForbidsWritingIsSetAsideAndItsValuesGoOn) {
    for (const char version : {'\x03', '\xfd'}) {
        // Goes through unsigned char because char may be signed; 0xfd would otherwise be shown as
        // -3 instead of 253.
        SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(version)));
        // Clears what the previous version left, so the set-aside file is number 1 in both rounds.
        // The stores of that round were destroyed when its loop body ended.
        fs::remove_all(dir_.path());
        fs::create_directories(dir_.path());
        {
            auto store = SettingsStore::open(file());
            store->setIntegerForKey("best", 7310);
            store->setDataForKey("record", patternBytes(16));
        }
        overwrite(file(), 18, std::string(1, version));
        {
            auto store = SettingsStore::open(file());
            EXPECT_TRUE(store->recoveredFromDamage());
            EXPECT_EQ(store->getIntegerForKey("best", 0), 7310);
            // A changed value gives the flush something to write, which shows that the fresh file
            // is not limited to reading as the old one was. "record" is not touched again, so
            // finding it later proves that it was carried over.
            store->setIntegerForKey("best", 7400);
            store->flush();
            EXPECT_FALSE(store->lastFlushFailed()) << store->health().detail;
        }
        auto reopened = openClean();
        EXPECT_EQ(reopened->getIntegerForKey("best", 0), 7400);
        EXPECT_EQ(reopened->getDataForKey("record"), std::optional<Bytes>(patternBytes(16)));
        EXPECT_TRUE(fs::exists(withSuffix(file(), ".corrupt-1")));
    }
}

// A case like Damage, but for a path that must stay as it is, together with the problem the store
// has to report for it.
struct NotOurs {
    const char* name;
    std::function<void(const fs::path& file)> make;
    eng::StoreProblem problem;
};

// What is not a damaged store file of ours is left exactly as it is, and nothing is saved
// over it; the game is told why.
TEST_F(SettingsStoreTest, WhatIsNotADamagedStoreIsNeverMovedNorWritten) {
    const std::vector<NotOurs> cases{
        {"database of another program",
         [](const fs::path& f) {
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open(f.c_str(), &db), SQLITE_OK);
             // A sound database whose table has the store's table name but other columns, so the
             // name alone must not make it count as a store.
             EXPECT_EQ(sqlite3_exec(db,
                                    "CREATE TABLE settings (name TEXT, amount INTEGER);"
                                    "INSERT INTO settings VALUES ('volume', 3);",
                                    nullptr, nullptr, nullptr),
                       SQLITE_OK);
             sqlite3_close(db);
         },
         eng::StoreProblem::NotAStore},
        {"directory in the way",
         [](const fs::path& f) {
             // The nested note appears in the snapshot, so moving the directory or changing its
             // content would be noticed.
             fs::create_directories(f / "inside");
             writeFile(f / "inside" / "note.txt", "keep me");
         },
         eng::StoreProblem::NotAFile},
        {"named pipe in the way", [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); },
         eng::StoreProblem::NotAFile},
        {"link to a damaged file",
         [](const fs::path& f) {
             // The content is damaged, and reported so, but the path is a link. The target lies in
             // the same folder, so the snapshot covers it too.
             writeFile(withSuffix(f, ".target"), randomBytes(4096, 5));
             fs::create_symlink(withSuffix(f, ".target"), f);
         },
         eng::StoreProblem::Damaged},
    };
    for (const NotOurs& notOurs : cases) {
        SCOPED_TRACE(notOurs.name);
        const fs::path caseDir = dir_.path() / std::to_string(&notOurs - cases.data());
        fs::create_directories(caseDir);
        const fs::path file = caseDir / "settings.db";
        notOurs.make(file);
        // Covers the whole folder, so a new companion or set-aside file would show as an
        // additional key, not just a change to the original.
        const auto before = snapshot(caseDir);
        // Recorded separately because the snapshot omits pipes and reads through links.
        // symlink_status looks at the link itself, so replacing it with a regular file would be
        // caught.
        const fs::file_type type = fs::symlink_status(file).type();
        {
            auto store = SettingsStore::open(file);
            EXPECT_FALSE(store->recoveredFromDamage());
            EXPECT_FALSE(store->isPersistent());
            EXPECT_EQ(store->health().problem, notOurs.problem);
            EXPECT_EQ(store->getIntegerForKey("volume", -1), -1);
            store->setIntegerForKey("after", 6);
            store->flush();
            // Setting a value still works in memory, but the flush must say that nothing was
            // saved.
            EXPECT_TRUE(store->lastFlushFailed());
            EXPECT_EQ(store->getIntegerForKey("after", 0), 6) << "kept in memory";
        }
        EXPECT_TRUE(snapshot(caseDir) == before) << "nothing moved or written";
        EXPECT_EQ(fs::symlink_status(file).type(), type);
    }
}

TEST_F(SettingsStoreTest, RepeatedDamageTakesTheNextFreeName) {
    writeFile(file(), "first bad file");
    // The store is a temporary: this one statement opens it, sets the bad file aside and closes
    // the fresh one.
    EXPECT_EQ(SettingsStore::open(file())->setAsidePath(), withSuffix(file(), ".corrupt-1"));
    fs::remove(file());
    writeFile(file(), "second bad file");
    // The name ending in 1 is still taken, so the number must go up. The two reads below check
    // that the first file was not replaced and that each name holds its own content.
    EXPECT_EQ(SettingsStore::open(file())->setAsidePath(), withSuffix(file(), ".corrupt-2"));
    EXPECT_EQ(readFile(withSuffix(file(), ".corrupt-1")), "first bad file");
    EXPECT_EQ(readFile(withSuffix(file(), ".corrupt-2")), "second bad file");
}

TEST_F(SettingsStoreTest, UnusableLocationFallsBackToMemory) {
    // A regular file where the parent directory should be: nothing can be created there.
    const fs::path blocker = dir_.path() / "blocker";
    writeFile(blocker, "not a directory");
    const fs::path unreachable = blocker / "settings.db";
    {
        auto store = SettingsStore::open(unreachable);
        EXPECT_FALSE(store->isPersistent());
        EXPECT_FALSE(store->recoveredFromDamage());
        EXPECT_EQ(store->health().problem, eng::StoreProblem::NoFolder);
        // From here on the store must behave normally within its lifetime: defaults for absent
        // keys, then the values just set, even after a flush that has no file to write to.
        EXPECT_EQ(store->getIntegerForKey("k", 4), 4);
        store->setIntegerForKey("k", 5);
        store->setDataForKey("blob", patternBytes(16));
        store->flush();
        EXPECT_EQ(store->getIntegerForKey("k", 4), 5);
        EXPECT_EQ(store->getDataForKey("blob"), patternBytes(16));
    }
    EXPECT_EQ(readFile(blocker), "not a directory");
    // The values lived in the destroyed store alone, so a new one on the same path starts again
    // from the default.
    EXPECT_EQ(SettingsStore::open(unreachable)->getIntegerForKey("k", 4), 4);
}

TEST_F(SettingsStoreTest, PathWithoutAFileNameIsNeverMoved) {
    // The empty path means the working directory: make that one of ours while it is tried.
    const fs::path data = dir_.path() / "data";
    fs::create_directories(data);
    writeFile(data / "keep.txt", "keep");
    const fs::path workingDirectory = fs::current_path();
    fs::current_path(data);
    // Joining with "" leaves a trailing separator and no file name; the second path is empty
    // altogether.
    for (const fs::path& path : {data / "", fs::path()}) {
        SCOPED_TRACE(path.string());
        auto store = SettingsStore::open(path);
        EXPECT_FALSE(store->isPersistent());
        EXPECT_FALSE(store->recoveredFromDamage());
    }
    // The working directory belongs to the whole process, so it must be put back for the tests
    // that follow. The loop uses EXPECT because a failed ASSERT would return before this line.
    fs::current_path(workingDirectory);
    EXPECT_EQ(readFile(data / "keep.txt"), "keep");
}

TEST_F(SettingsStoreTest, WriteBlockedByAnotherWriterWaitsInMemoryForTheNextFlush) {
    auto store = openClean();
    store->setIntegerForKey("k", 1);
    // This row must exist in the file, because the other connection changes it with an UPDATE,
    // which would do nothing without a match.
    store->setIntegerForKey("other", 1);
    store->flush();

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
    // Takes SQLite's write lock at once, before any change is made. Readers are not held up in WAL
    // mode, which is why openClean still works below while the lock is held.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->setIntegerForKey("k", 2);
    store->flush();
    EXPECT_TRUE(store->lastFlushFailed());
    EXPECT_EQ(store->health().problem, eng::StoreProblem::Locked);
    EXPECT_EQ(store->getIntegerForKey("k", 0), 2) << "the value waits in memory";
    EXPECT_EQ(openClean()->getIntegerForKey("k", 0), 1) << "the file is as before";
    // Changes a different key from 1 to 5 and releases the lock. The waiting flush must then write
    // "k" without putting its own older "other" back.
    ASSERT_EQ(sqlite3_exec(other, "UPDATE settings SET value = 5 WHERE key = 'other'; COMMIT",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);

    store->flush(); // nothing new: the waiting value is written now
    EXPECT_FALSE(store->lastFlushFailed());
    EXPECT_TRUE(store->health().saving());
    // Destroyed before reopening, so the checks below read what the file holds.
    store.reset();
    auto reopened = openClean();
    EXPECT_EQ(reopened->getIntegerForKey("k", 0), 2);
    EXPECT_EQ(reopened->getIntegerForKey("other", 0), 5) << "the other writer's value stands";
}

// The exit watchdog asks this from its own thread to tell a quit with everything saved from one
// that leaves changes behind.
TEST_F(SettingsStoreTest, TellsWhetherAnyOpenStoreHoldsUnsavedValues) {
    // Fatal, because the answer covers all stores in the process: a value left waiting elsewhere
    // would make the checks below meaningless.
    ASSERT_FALSE(SettingsStore::anyUnsavedValues());
    auto store = openClean();
    store->setIntegerForKey("k", 1);
    store->setIntegerForKey("k", 1); // a second write of a waiting key counts once
    EXPECT_TRUE(SettingsStore::anyUnsavedValues());
    store->flush();
    EXPECT_FALSE(SettingsStore::anyUnsavedValues());
    store->setIntegerForKey("k", 1); // the value it already holds: nothing to save
    EXPECT_FALSE(SettingsStore::anyUnsavedValues());

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->setIntegerForKey("k", 2);
    store->flush();
    ASSERT_TRUE(store->lastFlushFailed());
    EXPECT_TRUE(SettingsStore::anyUnsavedValues()) << "a failed flush leaves the value waiting";
    // This transaction changed nothing; committing it just gives up the lock so that the store's
    // next flush can succeed.
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    auto second = SettingsStore::open(dir_.path() / "second.db");
    second->setIntegerForKey("k", 3);
    // Saves the waiting 2, so the first store has nothing left and the answer below depends on the
    // second alone.
    store->flush();
    EXPECT_TRUE(SettingsStore::anyUnsavedValues()) << "the second store still waits";
    second.reset(); // flushes on the way out
    EXPECT_FALSE(SettingsStore::anyUnsavedValues());
}

} // namespace

namespace {

// `dir` made deeper, in folders of at most 200 characters, until `file` in it is `length`
// characters long.
fs::path pathOfLength(const fs::path& dir, const std::string& file, std::size_t length) {
    fs::path deep = dir;
    while (deep.native().size() + 1 + file.size() < length) {
        // What is left for folders once the separator before the file and the file name are
        // counted. With a 20-character dir, an 11-character file and length 300, room is 268: a
        // folder of 200 is added, then room is 67 and a folder of 66 follows. The one character
        // held back each time is the separator, and the total comes to 300.
        const std::size_t room = length - deep.native().size() - 1 - file.size();
        // A folder name of at most 200 stays below the usual limit of 255 for one name, so the
        // length of the whole path is what gets tested.
        deep /= std::string(std::min<std::size_t>(room > 1 ? room - 1 : 1, 200), 'd');
    }
    return deep / file;
}

TEST_F(SettingsStoreTest, APathTooLongForSqliteIsToldAsSuchAndNothingIsMade) {
    const std::size_t longest = SettingsStore::maxPathLength();
    ASSERT_GT(longest, 100u);
    // Builds a path and nothing on disk; the store has to create the folders itself. The assertion
    // that follows confirms the exact length, since the test stands on that boundary.
    const fs::path fits = pathOfLength(dir_.path() / "fits", "settings.db", longest);
    ASSERT_EQ(fits.native().size(), longest);
    {
        auto store = SettingsStore::open(fits);
        EXPECT_TRUE(store->isPersistent()) << "the longest path that opens: " << longest;
        store->setIntegerForKey("k", 3);
        store->flush();
        EXPECT_FALSE(store->lastFlushFailed());
    }
    EXPECT_EQ(SettingsStore::open(fits)->getIntegerForKey("k", 0), 3);

    for (const std::size_t length : {longest + 1, std::size_t{4097}, std::size_t{5000}}) {
        SCOPED_TRACE(length);
        // All lengths share the parent "long", which must still be absent after each of them: the
        // path has to be refused before any folder is created.
        const fs::path tooLong = pathOfLength(dir_.path() / "long", "settings.db", length);
        ASSERT_EQ(tooLong.native().size(), length);
        auto store = SettingsStore::open(tooLong);
        EXPECT_FALSE(store->isPersistent());
        EXPECT_NE(store->health().detail.find("too long"), std::string::npos)
            << store->health().detail;
        store->setIntegerForKey("k", 3);
        store->flush();
        EXPECT_TRUE(store->lastFlushFailed());
        EXPECT_FALSE(fs::exists(dir_.path() / "long")) << "nothing made";
    }
}

// A store opened to be read only (its process could not lock the folder) reads the file and
// never writes it, though the file could be written.
TEST_F(SettingsStoreTest, OpenedToBeReadOnlyItNeverWrites) {
    {
        auto store = openClean();
        store->setIntegerForKey("best", 1800);
    }
    // Taken after the writing store is gone, so its closing work can't be mistaken for a write by
    // the read-only store.
    const std::string before = readFile(file());
    {
        auto store = SettingsStore::open(file(), {"best"}, SettingsStore::Access::ReadOnly);
        EXPECT_EQ(store->getIntegerForKey("best", 0), 1800);
        EXPECT_FALSE(store->isPersistent());
        EXPECT_EQ(store->health().problem, eng::StoreProblem::ReadOnly);
        store->setIntegerForKey("best", 2000);
        store->flush();
        // The value is accepted in memory, but the flush reports failure, so the caller can tell
        // that 2000 will not last.
        EXPECT_TRUE(store->lastFlushFailed());
        EXPECT_EQ(store->getIntegerForKey("best", 0), 2000) << "kept in memory";
    }
    // (A reading connection may make SQLite's empty log and index files beside it.)
    EXPECT_EQ(readFile(file()), before) << "nothing written";
    // A missing log counts as 0 bytes, so both outcomes pass: no log at all, or one that holds
    // nothing.
    EXPECT_EQ(
        fs::exists(withSuffix(file(), "-wal")) ? fs::file_size(withSuffix(file(), "-wal")) : 0, 0u);
    // Still 1800, so destroying the read-only store did not write the waiting 2000 either,
    // although destroying a writable store does flush.
    EXPECT_EQ(openClean()->getIntegerForKey("best", 0), 1800);
}

// Only the keys a program names are read, and no value larger than a store holds is ever
// loaded: one under a key the program reads is damage, set aside without being read.
TEST_F(SettingsStoreTest, OnlyTheNamedKeysAreReadAndAHugeValueIsDamage) {
    {
        auto store = openClean();
        store->setIntegerForKey("known", 7);
        store->setDataForKey("record", patternBytes(16));
        store->setIntegerForKey("other", 9);
        // Exactly the limit, which must be accepted; the damage table holds the other side of the
        // boundary, one byte more.
        store->setDataForKey("largest", patternBytes(SettingsStore::kMaxValueBytes));
    }
    {
        // "absent" is named but not in the file, while "other" is in the file but not named. The
        // reads below have to tell these two apart.
        auto store = SettingsStore::open(file(), {"known", "record", "absent", "largest"});
        EXPECT_TRUE(store->isPersistent());
        EXPECT_FALSE(store->recoveredFromDamage());
        EXPECT_EQ(store->getIntegerForKey("known", 0), 7);
        EXPECT_EQ(store->getDataForKey("record"), patternBytes(16));
        std::vector<std::string> lines;
        // The sink holds a reference to the local vector, so it must be taken out again before
        // that vector goes out of scope. Of the three reads that follow, the two of "other" give
        // one line together and the one of "absent" gives none.
        SettingsStore::setLogSink([&lines](const std::string& line) { lines.push_back(line); });
        EXPECT_EQ(store->getIntegerForKey("other", -1), -1) << "not named, not read";
        EXPECT_EQ(store->getIntegerForKey("other", -1), -1);
        EXPECT_EQ(store->getIntegerForKey("absent", -1), -1);
        SettingsStore::setLogSink({});
        ASSERT_EQ(lines.size(), 1u) << "a read of a key left out is told once";
        EXPECT_NE(lines[0].find("\"other\" is read but was not named"), std::string::npos);
        EXPECT_EQ(store->getDataForKey("largest")->size(), SettingsStore::kMaxValueBytes);
        // Saved when the store is destroyed. The next opening checks that saving with a limited
        // set of names did not drop "other".
        store->setIntegerForKey("known", 8);
    }
    auto every = SettingsStore::open(file(), {"known", "other"});
    EXPECT_EQ(every->getIntegerForKey("known", 0), 8);
    EXPECT_EQ(every->getIntegerForKey("other", 0), 9) << "keys not named are kept in the file";
    // Closes the store before the fork below, because an SQLite connection must not be carried
    // into a child process.
    every.reset();

    // 128 MiB of junk, under a key the program does not read, then under one it reads: damage
    // both times, set aside unread; in the first, the values of the named keys go on in the
    // fresh file.
    constexpr std::int64_t kJunkBytes = std::int64_t{128} << 20;
    for (const char* key : {"junk", "known"}) {
        SCOPED_TRACE(key);
        const bool named = std::string(key) == "known";
        const pid_t child = fork(); // the junk is made in a child, so this process never holds it
        if (child == 0) {
            sqlite3* db = nullptr;
            const std::string sql = "INSERT OR REPLACE INTO settings VALUES ('" + std::string(key) +
                                    "', zeroblob(" + std::to_string(kJunkBytes) + "))";
            // The exit code is 0 only if opening, writing and closing all succeed. _exit ends the
            // child at once, without running exit handlers or flushing output buffers copied from
            // the parent.
            _exit(sqlite3_open(file().c_str(), &db) == SQLITE_OK &&
                          sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK &&
                          sqlite3_close(db) == SQLITE_OK
                      ? 0
                      : 1);
        }
        // Starts as a failure: if fork or waitpid fails, status keeps its 1 and the assertion
        // stops the test.
        int status = 1;
        waitpid(child, &status, 0);
        ASSERT_EQ(status, 0);
        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        auto store = SettingsStore::open(file(), {"known", "record"});
        rusage after{};
        getrusage(RUSAGE_SELF, &after);
        // ru_maxrss is a peak that never falls, so the difference is how far opening raised it.
        // The bound is 134217728 / 1024 / 4 = 32768 kilobytes, a quarter of the junk.
        EXPECT_LT(after.ru_maxrss - before.ru_maxrss, kJunkBytes / 1024 / 4)
            << "kilobytes: the junk was not read into memory";
        EXPECT_TRUE(store->isPersistent());
        EXPECT_TRUE(store->recoveredFromDamage());
        // In the "junk" round the named keys are sound, so 8 and the record are carried over. In
        // the "known" round the oversized value is under a named key, and both come back absent.
        EXPECT_EQ(store->getIntegerForKey("known", 0), named ? 0 : 8);
        EXPECT_EQ(store->getDataForKey("record"),
                  named ? std::nullopt : std::optional<Bytes>(patternBytes(16)));
        // The size shows that the file was moved with the junk in it. The path is asked of the
        // store because the second round takes another number than the first.
        EXPECT_GT(fs::file_size(store->setAsidePath()), static_cast<std::uintmax_t>(kJunkBytes));
        store.reset();
        auto reopened = openClean();
        EXPECT_EQ(reopened->getIntegerForKey("known", 0), named ? 0 : 8) << "in the fresh file";
        EXPECT_EQ(reopened->getDataForKey("junk"), std::nullopt);
        // Puts both values back, saved as the store is destroyed at the end of the loop body, so
        // the next round starts from the same content as the first.
        reopened->setIntegerForKey("known", 8);
        reopened->setDataForKey("record", patternBytes(16));
    }
}

} // namespace
