// Passing failures of the machine (full disk, read-only file system, no permission, I/O
// errors) through a file system that fails on request: the store never takes them for damage,
// keeps what it could not save in memory, says so once, and saves at the first flush after the
// failure has passed.

#include "support/FaultVfs.h"
#include "support/TempDir.h"

#include "engine/storage/SettingsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cerrno>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using eng::SettingsStore;
using eng::StoreProblem;
using fault_vfs::Call;
using fault_vfs::Moment;
using fault_vfs::Verdict;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Fails every call of the given kinds with (code, error).
fault_vfs::Hook failing(std::vector<Call> calls, int code, int error) {
    // The hook keeps its own copy of the list, because it is called long after this function has
    // returned. It matches only at Moment::Before, so the other moments of the same call get the
    // empty verdict.
    return [calls, code, error](Call call, Moment moment, const char*) {
        for (Call failed : calls) {
            if (moment == Moment::Before && call == failed) {
                return Verdict{code, error};
            }
        }
        return Verdict{};
    };
}

// One kind of failure: start switches it on, problem is what the store must report meanwhile, and
// stopFailing ends it. The name also becomes part of a path in savedStore, so two cases must not
// share one.
struct Failure {
    const char* name;
    std::function<void()> start;
    StoreProblem problem;
};

void stopFailing() {
    // The hook and the read-only flag are separate switches, and the read-only case sets both, so
    // both are put back.
    fault_vfs::install({});
    fault_vfs::setReadOnly(false);
}

const std::vector<Failure>& failures() {
    static const std::vector<Failure> cases{
        {"disk full", [] { fault_vfs::install(failing({Call::Write}, SQLITE_FULL, ENOSPC)); },
         StoreProblem::DiskFull},
        {"disk full as an I/O error",
         [] {
             // The same SQLite code, SQLITE_IOERR_WRITE, appears in several cases with different
             // system errors: ENOSPC and EFBIG must come out as DiskFull, EROFS as ReadOnly and
             // EIO as CannotOpen. The code alone therefore cannot decide the problem.
             fault_vfs::install(
                 failing({Call::Write, Call::Truncate, Call::Open}, SQLITE_IOERR_WRITE, ENOSPC));
         },
         StoreProblem::DiskFull},
        {"past the file size limit",
         [] { fault_vfs::install(failing({Call::Write}, SQLITE_IOERR_WRITE, EFBIG)); },
         StoreProblem::DiskFull},
        {"read-only file system",
         [] {
             // Files open from before fail their writes; new ones open read-only.
             fault_vfs::setReadOnly(true);
             // The flag alone does not cover a store opened before the failure began, so its
             // writes are failed here.
             fault_vfs::install(failing({Call::Write}, SQLITE_IOERR_WRITE, EROFS));
         },
         StoreProblem::ReadOnly},
        {"no permission",
         [] {
             fault_vfs::install(failing({Call::Open, Call::Write}, SQLITE_CANTOPEN, EACCES));
         },
         StoreProblem::NoPermission},
        {"I/O error", [] { fault_vfs::install(failing({Call::Write}, SQLITE_IOERR_WRITE, EIO)); },
         StoreProblem::CannotOpen},
    };
    return cases;
}

class SettingsStoreFailureTest : public ::testing::Test {
protected:
    SettingsStoreFailureTest() {
        fault_vfs::install({}); // every store below opens through it
        // The sink is static and holds this fixture's address, so the destructor must clear it
        // before log_ is gone.
        SettingsStore::setLogSink([this](const std::string& line) { log_.push_back(line); });
    }
    ~SettingsStoreFailureTest() override {
        stopFailing();
        SettingsStore::setLogSink({});
        // Also static: a callback left here would run in later tests, with references to locals of
        // a finished one.
        SettingsStore::setAfterSave({});
    }

    // A store file holding a best score, closed (its log folded back into it).
    fs::path savedStore(const std::string& name) {
        // Opening makes the missing folders. A name with a slash, such as "I/O error", simply
        // gives two levels.
        const fs::path file = dir_.path() / name / "settings.db";
        auto store = SettingsStore::open(file);
        store->setIntegerForKey("best", 1800);
        store->setIntegerForKey("sound", 1);
        store->flush();
        EXPECT_FALSE(store->lastFlushFailed());
        return file;
    }

    TempDir dir_;
    std::vector<std::string> log_;
};

// A platform that keeps a copy of the data folder elsewhere (a browser's storage) hears of
// every flush that wrote the file, and of no other; the copy's problem shows as the store's
// health while the file saves, and a problem of the file itself comes first.
TEST_F(SettingsStoreFailureTest, TheCopyHearsOfEverySavedFlushAndItsProblemShows) {
    auto store = SettingsStore::open(savedStore("copy"));
    int copies = 0;
    // Set only after savedStore has done its own flush, so the count starts from 0.
    SettingsStore::setAfterSave([&copies] { ++copies; });
    store->flush();
    EXPECT_EQ(copies, 0) << "nothing changed, nothing written";
    store->setIntegerForKey("best", 2000);
    store->flush();
    EXPECT_EQ(copies, 1);

    // Only growth of this counter is checked, not its value, so the store may count other changes
    // too.
    const auto changes = store->healthChanges();
    store->setCopyProblem(StoreProblem::DiskFull, "the browser refused: QuotaExceededError");
    EXPECT_EQ(store->health().problem, StoreProblem::DiskFull);
    EXPECT_GT(store->healthChanges(), changes) << "the save notice looks again";
    store->setIntegerForKey("best", 2100);
    store->flush();
    EXPECT_EQ(copies, 2);
    EXPECT_EQ(store->health().problem, StoreProblem::DiskFull)
        << "the file saved, the copy not yet";

    // Failing both opens and writes leaves the store no way around the failure, whether it goes on
    // with its open file or opens it again.
    fault_vfs::install(failing({Call::Open, Call::Write}, SQLITE_CANTOPEN, EACCES));
    store->setIntegerForKey("best", 2200);
    store->flush();
    EXPECT_TRUE(store->lastFlushFailed());
    EXPECT_EQ(copies, 2) << "a flush that failed wrote nothing to copy";
    // Two problems exist now, the copy's DiskFull and the file's NoPermission, and the file's is
    // the one shown.
    EXPECT_EQ(store->health().problem, StoreProblem::NoPermission);
    stopFailing();
    // No value is set before this flush. It still writes, because 2200 is pending from the failed
    // one, and so the copy is told a third time.
    store->flush();
    EXPECT_EQ(copies, 3);
    // With the file saving again, the copy's problem shows once more. It lasts until
    // setCopyProblem is called with None; a good flush does not end it.
    EXPECT_EQ(store->health().problem, StoreProblem::DiskFull);
    store->setCopyProblem(StoreProblem::None, "");
    EXPECT_TRUE(store->health().saving());
}

TEST_F(SettingsStoreFailureTest, FailureWhileSavingKeepsTheValuesUntilTheNextFlush) {
    for (const Failure& failure : failures()) {
        SCOPED_TRACE(failure.name);
        // The log gathers lines for the whole test, so it is emptied for each case. Saving the
        // starting file must log nothing either, or the count of one below would be off.
        log_.clear();
        const fs::path file = savedStore(failure.name);
        auto store = SettingsStore::open(file);
        ASSERT_TRUE(store->health().saving());

        failure.start();
        store->setIntegerForKey("best", 2500);
        store->flush();
        EXPECT_TRUE(store->lastFlushFailed());
        EXPECT_EQ(store->health().problem, failure.problem) << store->health().detail;
        // A second change during the same failure: it must be kept beside the first and must not
        // add another log line.
        store->setIntegerForKey("sound", 0);
        store->flush();
        EXPECT_TRUE(store->lastFlushFailed());
        EXPECT_EQ(store->getIntegerForKey("best", 0), 2500);
        ASSERT_EQ(log_.size(), 1U) << "one line for a run of failures";
        EXPECT_NE(log_[0].find(file.string()), std::string::npos) << log_[0];
        EXPECT_NE(log_[0].find(std::string(eng::describeProblem(failure.problem))),
                  std::string::npos)
            << log_[0];

        stopFailing();
        // Nothing is set again here, so both values must come from what the store kept in memory.
        store->flush();
        EXPECT_FALSE(store->lastFlushFailed());
        EXPECT_TRUE(store->health().saving());
        EXPECT_EQ(log_.size(), 2U) << "and one when saving works again";
        // Closes the store first, so that the values read next come from the file and not from
        // this object.
        store.reset();
        auto reopened = SettingsStore::open(file);
        EXPECT_FALSE(reopened->recoveredFromDamage());
        EXPECT_EQ(reopened->getIntegerForKey("best", 0), 2500);
        // The default of -1 tells a stored 0 from a missing value.
        EXPECT_EQ(reopened->getIntegerForKey("sound", -1), 0);
    }
}

TEST_F(SettingsStoreFailureTest, FailureAtLaunchIsNotDamage) {
    for (const Failure& failure : failures()) {
        SCOPED_TRACE(failure.name);
        const fs::path file = savedStore(failure.name);
        // Taken after savedStore has closed its store, so these are the bytes of a file at rest.
        const std::string before = readFile(file);

        failure.start();
        auto store = SettingsStore::open(file);
        EXPECT_FALSE(store->recoveredFromDamage());
        // The first name a damaged file would be moved to; its absence shows that the failure was
        // not taken for damage.
        EXPECT_FALSE(fs::exists(fs::path(file.string() + ".corrupt-1")));
        EXPECT_EQ(store->getIntegerForKey("best", 0), 1800) << "what could be read was read";
        store->setIntegerForKey("sound", 0);
        store->flush();
        // A flush may get through for some cases when the store was opened during the failure. The
        // problem and the untouched bytes are checked only if it did not, while the checks after
        // the failure hold both ways.
        if (store->lastFlushFailed()) {
            EXPECT_EQ(store->health().problem, failure.problem) << store->health().detail;
            EXPECT_EQ(readFile(file), before) << "the file is untouched";
        }

        stopFailing();
        store->flush();
        EXPECT_FALSE(store->lastFlushFailed());
        EXPECT_TRUE(store->health().saving());
        store.reset();
        auto reopened = SettingsStore::open(file);
        EXPECT_EQ(reopened->getIntegerForKey("best", 0), 1800);
        EXPECT_EQ(reopened->getIntegerForKey("sound", -1), 0);
    }
}

// A file that exists but cannot be read at all is never written over: what memory holds then
// is not what the file holds (a best score of 0 over the player's 1800).
TEST_F(SettingsStoreFailureTest, AFileThatCouldNotBeReadIsNeverOverwritten) {
    const fs::path file = savedStore("unreadable");
    // OpenToRead fails as well, unlike in the table of failures, where a store opened during the
    // failure can still read 1800.
    fault_vfs::install(failing({Call::Open, Call::OpenToRead}, SQLITE_CANTOPEN, EACCES));
    auto store = SettingsStore::open(file);
    EXPECT_EQ(store->health().problem, StoreProblem::NoPermission);
    EXPECT_FALSE(store->recoveredFromDamage());
    EXPECT_EQ(store->getIntegerForKey("best", 0), 0) << "nothing could be read";
    // This 0 is the danger itself: written out, it would replace the stored 1800.
    store->setIntegerForKey("best", 0);
    store->flush();
    EXPECT_TRUE(store->lastFlushFailed());

    stopFailing();
    store->setIntegerForKey("sound", 0);
    store->flush();
    // The end of the failure does not lift the ban for this store, which never learned what the
    // file holds. Opening the file anew does.
    EXPECT_TRUE(store->lastFlushFailed()) << "still not written, though it could be now";
    store.reset();
    auto reopened = SettingsStore::open(file);
    EXPECT_EQ(reopened->getIntegerForKey("best", 0), 1800);
    // The change to 0 was given up with the old store, so the 1 from savedStore is still there.
    EXPECT_EQ(reopened->getIntegerForKey("sound", -1), 1);
}

TEST_F(SettingsStoreFailureTest, NothingCreatedWhereNothingCanBeWrittenAndSavedLater) {
    const fs::path file = dir_.path() / "new" / "settings.db";
    // Here the file does not exist yet, so there are no unread values to protect, and the same
    // store may save once the failure has passed.
    fault_vfs::install(failing({Call::Open}, SQLITE_CANTOPEN, ENOSPC));
    auto store = SettingsStore::open(file);
    EXPECT_EQ(store->health().problem, StoreProblem::DiskFull);
    store->setIntegerForKey("best", 10);
    store->flush();
    EXPECT_TRUE(store->lastFlushFailed());

    stopFailing();
    // The value 10 was set during the failure and is not set again: this flush alone has to create
    // the file and store it.
    store->flush();
    EXPECT_FALSE(store->lastFlushFailed());
    store.reset();
    EXPECT_EQ(SettingsStore::open(file)->getIntegerForKey("best", 0), 10);
}

} // namespace
