// Kills a real writer process (helpers/SettingsCrashWriter.cpp) while it saves, then checks what
// the settings store left on disk.

#include "support/ChildCommand.h"
#include "support/TempDir.h"

#include "engine/storage/SettingsStore.h"
#include "engine/storage/helpers/CrashRecords.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <random>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using crash_records::Report;

// One run of the writer, with the read end of the pipe it reports on.
class CrashWriter {
public:
    CrashWriter(const fs::path& file, const char* mode) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        std::vector<std::string> words = childCommand(BROVIK_SETTINGS_CRASH_WRITER);
        words.push_back(file.string());
        words.push_back(mode);
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]); // so that the pipe ends when the writer dies
        reports_ = fds[0];
    }
    ~CrashWriter() {
        if (pid_ > 0) {
            killAndWait();
        }
        if (reports_ >= 0) {
            close(reports_);
        }
    }
    CrashWriter(const CrashWriter&) = delete;
    CrashWriter& operator=(const CrashWriter&) = delete;

    [[nodiscard]] bool started() const { return pid_ > 0 && reports_ >= 0; }

    // The next report; std::nullopt when the writer ended or sent nothing for a long while
    // (a guard against hanging the suite, not a timing check).
    std::optional<Report> nextReport() {
        pollfd waiting{reports_, POLLIN, 0};
        if (poll(&waiting, 1, 20000) != 1) {
            return std::nullopt;
        }
        return readReport();
    }

    // Kills the writer with SIGKILL and returns how it ended (a waitpid status).
    int killAndWait() {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return status;
    }

    // Whatever the writer reported and nobody has read yet; only once it is dead.
    std::vector<Report> remainingReports() {
        std::vector<Report> reports;
        while (std::optional<Report> report = readReport()) {
            reports.push_back(*report);
        }
        return reports;
    }

private:
    std::optional<Report> readReport() {
        Report report{};
        auto* bytes = reinterpret_cast<char*>(&report);
        std::size_t got = 0;
        while (got < sizeof report) {
            const ssize_t n = read(reports_, bytes + got, sizeof report - got);
            if (n <= 0) {
                return std::nullopt;
            }
            got += static_cast<std::size_t>(n);
        }
        return report;
    }

    pid_t pid_ = -1;
    int reports_ = -1;
};

// The generation all three records hold, after checking each is whole and they all agree.
std::optional<std::int32_t> storedGeneration(const fs::path& file) {
    const auto store = eng::SettingsStore::open(file);
    EXPECT_FALSE(store->recoveredFromDamage());
    EXPECT_TRUE(store->isPersistent());
    std::optional<std::int32_t> common;
    for (const crash_records::Record& record : crash_records::kRecords) {
        const std::optional<std::vector<std::uint8_t>> bytes = store->getDataForKey(record.key);
        if (!bytes) {
            ADD_FAILURE() << record.key << " is missing";
            return std::nullopt;
        }
        const std::optional<std::int32_t> generation =
            crash_records::recordGeneration(*bytes, record.size);
        if (!generation) {
            ADD_FAILURE() << record.key << " is torn: " << bytes->size() << " bytes";
            return std::nullopt;
        }
        if (common && *common != *generation) {
            ADD_FAILURE() << record.key << " holds generation " << *generation
                          << ", the one before it " << *common;
            return std::nullopt;
        }
        common = generation;
    }
    return common;
}

bool killedBySigkill(int status) {
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

class SettingsStoreCrashTest : public ::testing::Test {
protected:
    TempDir dir_;
    fs::path file_ = dir_.path() / "settings.db";
};

TEST_F(SettingsStoreCrashTest, RecordsStayWholeAndFlushedAcrossRandomKills) {
    constexpr int kKills = 50;
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> delayMicroseconds(0, 3000);
    std::int32_t verified = 0;

    for (int attempt = 0; attempt < kKills; ++attempt) {
        SCOPED_TRACE("kill " + std::to_string(attempt));
        CrashWriter writer(file_, "loop");
        ASSERT_TRUE(writer.started());
        // Kill it only once it is saving, at a random point of its loop.
        const std::optional<Report> first = writer.nextReport();
        ASSERT_TRUE(first.has_value()) << "the writer did not get going";
        ASSERT_EQ(first->generation, verified + 1) << "it must continue from the stored records";
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ASSERT_TRUE(killedBySigkill(writer.killAndWait())) << "the writer stopped on its own";

        std::int32_t lastFlushed = first->generation;
        for (const Report& report : writer.remainingReports()) {
            EXPECT_EQ(report.generation, lastFlushed + 1);
            lastFlushed = report.generation;
        }
        const std::optional<std::int32_t> stored = storedGeneration(file_);
        ASSERT_TRUE(stored.has_value());
        // Flushed groups survive; the group after them may or may not have been committed
        // before its report went out.
        EXPECT_GE(*stored, lastFlushed);
        EXPECT_LE(*stored, lastFlushed + 1);
        verified = *stored;
    }
}

TEST_F(SettingsStoreCrashTest, KillBeforeFlushLeavesTheWholeLastFlushedGroup) {
    CrashWriter writer(file_, "hold");
    ASSERT_TRUE(writer.started());
    const std::optional<Report> flushed = writer.nextReport();
    ASSERT_TRUE(flushed.has_value());
    ASSERT_TRUE(flushed->flushed);
    const std::optional<Report> pending = writer.nextReport();
    ASSERT_TRUE(pending.has_value());
    ASSERT_FALSE(pending->flushed) << "all three records of the next group are written";
    ASSERT_TRUE(killedBySigkill(writer.killAndWait()));

    EXPECT_EQ(storedGeneration(file_), flushed->generation);
}

} // namespace
