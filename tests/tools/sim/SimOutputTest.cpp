#include "support/TempDir.h"
#include "tools/brovik/sim/SimCommand.h"
#include "tools/brovik/sim/SimRunner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The files of a folder other than those named.
std::vector<fs::path> othersIn(const fs::path& dir, const std::vector<std::string>& names) {
    std::vector<fs::path> others;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (std::find(names.begin(), names.end(), entry.path().filename()) == names.end()) {
            others.push_back(entry.path());
        }
    }
    return others;
}

// The largest study the command line allows starts at once (no slot per game up front) and
// can be stopped; what it sums is the games from the first on, none missing.
TEST(SimRunner, TheLargestStudyStartsAndStopsWithoutASlotPerGame) {
    SimRun run;
    run.count = 1'000'000'000;
    run.jobs = 3;
    run.moveLimit = 1;
    std::ostringstream games;
    int calls = 0;
    const SimSummary summary = runSim(run, &games, [&](std::uint64_t) { return ++calls < 3; });
    ASSERT_EQ(summary.parts.size(), 1u);
    const std::uint64_t done = summary.parts[0].count;
    EXPECT_GT(done, 0u);
    EXPECT_LT(done, run.count);
    EXPECT_EQ(summary.modes.at("classic").games, done);
    EXPECT_EQ(summary.studyGames, run.count);
    std::istringstream lines(games.str());
    std::string line;
    std::uint64_t number = 0;
    while (std::getline(lines, line)) {
        ASSERT_EQ(nlohmann::json::parse(line)["game"], number++);
    }
    EXPECT_EQ(number, done);
}

SimCommandLine studyInto(const TempDir& dir, const char* games) {
    SimCommandLine line;
    line.games = games;
    line.jobs = "2";
    line.maxMoves = "50";
    line.json = dir.file("s.json");
    line.gamesOut = dir.file("g.jsonl");
    return line;
}

// A run that fails leaves the files of an earlier run as they were, and no stray file.
TEST(SimCommand, ARunThatFailsLeavesEarlierOutputsAsTheyWere) {
    TempDir dir;
    dir.write("s.json", "earlier summary");
    dir.write("g.jsonl", "earlier games\n");
    SimCommandLine line = studyInto(dir, "4");
    line.plot = dir.file("no-such-folder/p.png");
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(runSimCommand(line, out, err, false), 1);
    EXPECT_NE(err.str().find("cannot write --plot"), std::string::npos) << err.str();
    EXPECT_EQ(contents(dir.file("s.json")), "earlier summary");
    EXPECT_EQ(contents(dir.file("g.jsonl")), "earlier games\n");
    EXPECT_EQ(othersIn(dir.path(), {"s.json", "g.jsonl"}), std::vector<fs::path>{});

    line.plot.clear();
    ASSERT_EQ(runSimCommand(line, out, err, false), 0) << err.str();
    EXPECT_EQ(nlohmann::json::parse(contents(dir.file("s.json")))["study"]["games"], 4);
    EXPECT_EQ(othersIn(dir.path(), {"s.json", "g.jsonl"}), std::vector<fs::path>{});
}

// Killed in the middle of a study: the earlier files are intact, and the games written so
// far (in the temporary file beside the path) end at a whole game.
TEST(SimCommand, AKilledRunLeavesEarlierOutputsAndWholeGames) {
    TempDir dir;
    dir.write("s.json", "earlier summary");
    dir.write("g.jsonl", "earlier games\n");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::ostringstream out;
        std::ostringstream err;
        _exit(runSimCommand(studyInto(dir, "1000000"), out, err, false));
    }
    // Kill it once it has written well past one buffer of lines.
    fs::path partial;
    for (int wait = 0; wait < 6000 && partial.empty(); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        for (const fs::path& other : othersIn(dir.path(), {"s.json", "g.jsonl"})) {
            std::error_code ec;
            if (other.extension() == ".jsonl" && fs::file_size(other, ec) > 300'000) {
                partial = other;
            }
        }
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_FALSE(partial.empty()) << "the games never reached the file";
    EXPECT_EQ(contents(dir.file("s.json")), "earlier summary");
    EXPECT_EQ(contents(dir.file("g.jsonl")), "earlier games\n");
    const std::string games = contents(partial.string());
    ASSERT_FALSE(games.empty());
    EXPECT_EQ(games.back(), '\n');
    std::istringstream lines(games);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ASSERT_EQ(nlohmann::json::parse(line)["game"], number++);
    }
}

std::string shardOf(const TempDir& dir, const char* name, const char* games, const char* shard) {
    SimCommandLine line;
    line.games = games;
    line.shard = shard;
    line.jobs = "1";
    line.maxMoves = "20";
    line.json = dir.file(name);
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(runSimCommand(line, out, err, false), 0) << err.str();
    return line.json;
}

// Shards join only with shards of the same study; anything else is refused with the reason.
TEST(SimCommand, MergeRefusesShardsOfDifferentStudies) {
    TempDir dir;
    const std::string a = shardOf(dir, "a.json", "40", "1/4");
    const std::string b = shardOf(dir, "b.json", "80", "2/8");
    const std::string c = shardOf(dir, "c.json", "40", "2/4");
    SimCommandLine merge;
    merge.merge = true;
    merge.mergeFiles = {a, b};
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(runSimCommand(merge, out, err, false), 2);
    EXPECT_NE(err.str().find("not a shard of the same study"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("40 classic games"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("80 classic games"), std::string::npos) << err.str();
    EXPECT_EQ(out.str(), "");

    merge.mergeFiles = {a, c};
    std::ostringstream err2;
    EXPECT_EQ(runSimCommand(merge, out, err2, false), 0) << err2.str();
    EXPECT_NE(out.str().find("20 games"), std::string::npos) << out.str();
}

} // namespace
