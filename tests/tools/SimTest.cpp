/*
 * Tests the game simulator from the inside out: its random numbers against the C library's, whole
 * studies run in the process, then the command with its options, files and exit statuses. Studies
 * are built by studyOf and run by play, and are mostly compared through their JSON or the text
 * written for each game. The final test closes the loop by feeding a simulated game's moves to the
 * replay tool, which must reach the same score.
 */
#include "support/TempDir.h"
#include "tools/brovik/replay/Replay.h"
#include "tools/brovik/sim/LaunchRandom.h"
#include "tools/brovik/sim/SimCommand.h"
#include "tools/brovik/sim/SimGame.h"
#include "tools/brovik/sim/SimRunner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using rules::GameMode;
using rules::bot::BotKind;

// Seed and move limit are fixed, so two studies with the same mode, bot and count describe the
// same games whatever their jobs. Other tests depend on the literal values: one looks for "seed
// 11" in an error, another edits the text "moveLimit":400.
SimRun studyOf(GameMode mode, BotKind bot, std::uint64_t count, int jobs) {
    SimRun run;
    run.mode = mode;
    run.bot = bot;
    run.seed = 11;
    run.count = count;
    run.jobs = jobs;
    run.moveLimit = 400;
    return run;
}

struct Played {
    SimSummary summary;
    std::string games;
};

// The text can be taken from the stream only after runSim has returned, so games starts empty and
// is filled in afterwards.
Played play(const SimRun& run) {
    std::ostringstream games;
    Played played{runSim(run, &games, {}), ""};
    played.games = games.str();
    return played;
}

TEST(LaunchRandom, DrawsWhatTheCLibraryDrawsAfterSrand) {
    for (unsigned seed : {0u, 1u, 7u, 4294967295u}) {
        LaunchRandom own(seed);
        // srand sets state shared by the whole process, so nothing else may call rand during the
        // loop. Drawing in turn also matters: if next itself used rand, the two would split one
        // sequence between them and differ.
        std::srand(seed);
        for (int i = 0; i < 2000; ++i) {
            ASSERT_EQ(own.next(), std::rand()) << "seed " << seed << " draw " << i;
        }
    }
}

TEST(Sim, ResultsDoNotDependOnTheNumberOfThreads) {
    const Played one = play(studyOf(GameMode::Bomb, BotKind::Greedy, 24, 1));
    const Played four = play(studyOf(GameMode::Bomb, BotKind::Greedy, 24, 4));
    EXPECT_EQ(one.summary.toJson(), four.summary.toJson());
    // The text must match as well as the totals, so the order of the games may not depend on which
    // thread finishes first.
    EXPECT_EQ(one.games, four.games);
    EXPECT_EQ(one.summary.modes.at("bomb").games, 24u);
}

TEST(Sim, ShardsMergeIntoTheWholeStudy) {
    const SimSummary whole = play(studyOf(GameMode::Classic, BotKind::Greedy, 20, 3)).summary;
    SimSummary merged;
    std::string error;
    for (std::uint64_t k = 0; k < 3; ++k) {
        SimRun part = studyOf(GameMode::Classic, BotKind::Greedy, 0, 2);
        // Multiplying before dividing spreads the remainder without gaps or overlaps. For 20 games
        // in three shards the starts are 0, 6 and 13 and the counts 6, 7 and 7.
        part.first = k * 20 / 3;
        part.count = (k + 1) * 20 / 3 - part.first;
        // Each shard also carries the size of the whole study, since its own count tells only its
        // share.
        part.studyGames = 20;
        const SimSummary shard = play(part).summary;
        // Written and read back, as shards on other machines hand them over.
        auto back = SimSummary::fromJson(shard.toJson().dump(), error);
        ASSERT_TRUE(back) << error;
        if (k == 0) {
            merged = *back;
        } else {
            ASSERT_TRUE(merged.merge(*back, error)) << error;
        }
    }
    // Only the modes are compared, because the merged summary also lists the three parts it was
    // made from.
    EXPECT_EQ(merged.toJson()["modes"], whole.toJson()["modes"]);
    ASSERT_EQ(merged.parts.size(), 3u);
    // The same shard twice is refused.
    SimSummary again = merged;
    EXPECT_FALSE(again.merge(merged, error));
    EXPECT_NE(error.find("seed 11"), std::string::npos);
}

TEST(Sim, LevelsAreReachedAtTheDropThatCrossesTheirScore) {
    const auto bot = rules::bot::makeBot(BotKind::Greedy);
    const SimGameResult played = playSimGame(GameMode::Classic, 0, 77, *bot, 400);
    ASSERT_GE(played.levelMoves[3], 0) << "a game long enough to reach every level";
    // Plays the recorded moves again from the same seed, so that scores[i] is the score after i
    // drops, with scores[0] the 0 of the opening.
    SimGame again(GameMode::Classic, 77);
    std::vector<int> scores{0};
    for (const rules::bot::BotMove& move : played.moves) {
        ASSERT_TRUE(again.drop(move).placed);
        scores.push_back(again.score());
    }
    EXPECT_EQ(scores.back(), played.score);
    for (const SimLevel& level : simLevels()) {
        // levelMoves holds the number of drops after which a level was reached, negative if it
        // never was. If level 1 had 50, scores[50] must be at least 3004 and scores[49] below it.
        const int at = played.levelMoves[static_cast<std::size_t>(level.level)];
        EXPECT_GE(scores[static_cast<std::size_t>(at)], level.firstScore) << level.level;
        // A level reached at 0 drops has no earlier score to compare with.
        if (at > 0) {
            EXPECT_LT(scores[static_cast<std::size_t>(at - 1)], level.firstScore) << level.level;
        }
    }
    // The first scores follow the dealer: 3004, 6007 and 12013.
    EXPECT_EQ(simLevels()[1].firstScore, 3004);
    EXPECT_EQ(simLevels()[2].firstScore, 6007);
    EXPECT_EQ(simLevels()[3].firstScore, 12013);
}

TEST(Sim, SummaryReaderRefusesDamagedFiles) {
    const std::string good =
        play(studyOf(GameMode::Bomb, BotKind::Greedy, 3, 1)).summary.toJson().dump();
    std::string moreGames = good;
    // The search starts at "modes" so that the count changed is the one inside it, which then
    // disagrees with the rest of the summary. The 9 is the length of the replaced text. If the
    // text were not found, replace would throw, so a changed layout cannot go unnoticed.
    moreGames.replace(moreGames.find("\"games\":3", moreGames.find("\"modes\"")), 9, "\"games\":4");
    auto withLimit = [&](const std::string& limit) {
        std::string text = good;
        text.replace(text.find("\"moveLimit\":400"), 15, "\"moveLimit\":" + limit);
        return text;
    };
    // The inputs are empty text, JSON of the wrong shape, a file cut in half, the mismatched
    // count, and move limits that are beyond 64 bits, fractional, negative or beyond 32 bits. The
    // last one has a number for the bot's name.
    for (const std::string& bad :
         {std::string(""), std::string("[1,2]"), std::string("{\"summary\":\"x\"}"),
          good.substr(0, good.size() / 2), moreGames, withLimit("2e22"), withLimit("1.5"),
          withLimit("-3"), withLimit("99999999999"),
          std::string("{\"summary\":\"brovik sim\",\"bot\":1}")}) {
        std::string error;
        EXPECT_FALSE(SimSummary::fromJson(bad, error)) << bad.substr(0, 40);
        EXPECT_FALSE(error.empty());
    }
}

TEST(Sim, SearchBotOutplaysGreedyInBombGames) {
    // Both studies use the same seed, and results do not depend on the six threads, so the
    // comparison comes out the same on every run.
    const SimSummary greedy = play(studyOf(GameMode::Bomb, BotKind::Greedy, 6, 6)).summary;
    const SimSummary search = play(studyOf(GameMode::Bomb, BotKind::Search, 6, 6)).summary;
    EXPECT_GT(search.modes.at("bomb").scores.mean(), greedy.modes.at("bomb").scores.mean());
}

// Usage errors exit 2 with one line; files that cannot be written exit 1 before any game.
TEST(SimCommand, RefusesBadOptionsWithOneLine) {
    struct Case {
        SimCommandLine line;
        int status;
        const char* says;
    };
    // Starts from a small valid command line and changes one field, so the refusal can only come
    // from that field.
    auto with = [](auto change) {
        SimCommandLine line;
        line.games = "2";
        line.jobs = "1";
        change(line);
        return line;
    };
    const std::vector<Case> cases = {
        {with([](auto& l) { l.mode = "arcade"; }), 2, "classic or bomb"},
        {with([](auto& l) { l.games = "0"; }), 2, "from 1 to 1000000000"},
        {with([](auto& l) { l.games = "12x"; }), 2, "from 1 to 1000000000, got '12x'"},
        {with([](auto& l) {
             // The literal is split because a hex escape takes in every hex digit that follows,
             // and "12" would become part of it. The message must show the control character as a
             // question mark.
             l.games = "\x1b"
                       "12";
         }),
         2, "got '?12'"},
        {with([](auto& l) { l.seed = "-1"; }), 2, "from 0 to 4294967295"},
        {with([](auto& l) { l.bot = "smart"; }), 2, "greedy or search"},
        {with([](auto& l) { l.jobs = "0"; }), 2, "from 1 to 1024"},
        {with([](auto& l) { l.shard = "3/2"; }), 2, "K from 1 to N"},
        {with([](auto& l) { l.shard = "1"; }), 2, "K/N"},
        {with([](auto& l) { l.maxMoves = "0"; }), 2, "from 1 to 10000000"},
        {with([](auto& l) { l.plot = "out.gif"; }), 2, ".svg or .png"},
        {with([](auto& l) { l.json = "/nonexistent-dir/s.json"; }), 1, "cannot write --json"},
        {with([](auto& l) { l.gamesOut = "/nonexistent-dir/g"; }), 1, "cannot write --games-out"},
        {with([](auto& l) { l.plot = "/nonexistent-dir/p.png"; }), 1, "cannot write --plot"},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(runSimCommand(c.line, out, err, false), c.status) << c.says;
        const std::string said = err.str();
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        // Nothing on standard output: a refused command prints no summary.
        EXPECT_EQ(out.str(), "");
    }
}

TEST(SimCommand, WritesSummaryGamesAndPictures) {
    TempDir dir;
    SimCommandLine line;
    line.mode = "bomb";
    line.games = "4";
    line.jobs = "2";
    line.json = dir.file("s.json");
    line.gamesOut = dir.file("g.jsonl");
    // Both rounds write the same summary and games files. The count of 4 games further down shows
    // that the second round replaced the first one's lines instead of adding to them.
    for (const char* plot : {"p.svg", "p.png"}) {
        line.plot = dir.file(plot);
        std::ostringstream out;
        std::ostringstream err;
        ASSERT_EQ(runSimCommand(line, out, err, false), 0) << err.str();
        EXPECT_NE(out.str().find("bomb (greedy bot): 4 games"), std::string::npos);
        // Not a terminal: one summary line and no progress bar.
        const std::string said = err.str();
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1);
        EXPECT_EQ(said.find('\r'), std::string::npos);
    }
    std::ifstream svg(dir.file("p.svg"));
    // The extra parentheses keep the compiler from reading this line as a function declaration.
    std::string svgText((std::istreambuf_iterator<char>(svg)), {});
    EXPECT_EQ(svgText.rfind("<svg", 0), 0u);
    EXPECT_NE(svgText.find("game length"), std::string::npos);
    std::ifstream png(dir.file("p.png"), std::ios::binary);
    char magic[8] = {};
    png.read(magic, 8);
    // A PNG file starts with a byte that is not text, followed by the letters PNG, so the
    // comparison begins at the second byte.
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");

    std::ifstream games(dir.file("g.jsonl"));
    std::string text;
    int count = 0;
    while (std::getline(games, text)) {
        const auto game = nlohmann::json::parse(text);
        EXPECT_EQ(game["mode"], "bomb");
        // Games are numbered from 0 and stand in that order in the file, even with two jobs.
        EXPECT_EQ(game["game"], count);
        EXPECT_TRUE(game["moves"].is_array());
        ++count;
    }
    EXPECT_EQ(count, 4);

    // Merged with itself under another seed's name it would double; with itself it is refused.
    SimCommandLine merge;
    merge.merge = true;
    merge.mergeFiles = {dir.file("s.json"), dir.file("s.json")};
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(runSimCommand(merge, out, err, false), 1);
    EXPECT_NE(err.str().find("cannot join"), std::string::npos);
    merge.mergeFiles = {dir.file("s.json"), dir.file("missing.json")};
    EXPECT_EQ(runSimCommand(merge, out, err, false), 1);
    merge.mergeFiles = {dir.file("s.json"), dir.path().string()};
    // A new stream, since err still holds the messages of the two merges before.
    std::ostringstream folderErr;
    EXPECT_EQ(runSimCommand(merge, out, folderErr, false), 1);
    EXPECT_NE(folderErr.str().find(": it is a directory"), std::string::npos) << folderErr.str();
}

// A picture that cannot be written (a link to a full device) and a summary that cannot be
// printed (standard output full or closed) each fail the run with a line saying so.
TEST(SimCommand, AnOutputThatCannotBeWrittenFailsTheRun) {
    TempDir dir;
    const std::string full = dir.file("full.png");
    // Opening /dev/full works and only writing to it fails, so this reaches an error that a
    // missing folder, which already fails at opening, does not.
    std::filesystem::create_symlink("/dev/full", full);
    std::filesystem::create_symlink("/dev/full", dir.file("full.svg"));
    SimCommandLine line;
    line.mode = "bomb";
    line.games = "2";
    line.jobs = "1";
    for (const std::string& plot : {full, dir.file("full.svg")}) {
        SCOPED_TRACE(plot);
        line.plot = plot;
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(runSimCommand(line, out, err, false), 1);
        EXPECT_NE(err.str().find("cannot write --plot " + plot), std::string::npos) << err.str();
    }
    // With no picture asked for, only the summary is left to fail.
    line.plot.clear();
    // A stream without a buffer is in a failed state from the start, so nothing written to it
    // succeeds.
    std::ostream closed(nullptr);
    std::ostringstream err;
    EXPECT_EQ(runSimCommand(line, closed, err, false), 1);
    EXPECT_NE(err.str().find("the summary cannot be written"), std::string::npos) << err.str();
}

// A simulated game's moves fed to brovik replay with the game's seed reach the same score.
class SimReplay : public testing::TestWithParam<GameMode> {
protected:
    void SetUp() override { setenv("BROVIK_RESOURCE_ROOT", BROVIK_SOURCE_DIR, 1); }
};

TEST_P(SimReplay, ReplayOfTheMovesGivesTheSameScore) {
    // A study of one game, so that the text in played.games parses as a single JSON object.
    SimRun run = studyOf(GetParam(), BotKind::Greedy, 1, 1);
    // The bomb game of this seed explodes; the classic one is cut short at the move limit.
    run.moveLimit = 400;
    const Played played = play(run);
    const auto game = nlohmann::json::parse(played.games);
    std::string moves;
    // A move is stored as slot, row and column, the order a replay line uses: [2,5,1] becomes "2 5
    // 1".
    for (const auto& m : game["moves"]) {
        moves += std::to_string(m[0].get<int>()) + " " + std::to_string(m[1].get<int>()) + " " +
                 std::to_string(m[2].get<int>()) + "\n";
    }
    // Guards against a game so short that equal scores would prove little.
    ASSERT_GT(game["moves"].size(), 20u);

    TempDir data;
    ReplayOptions options;
    options.mode = GetParam() == GameMode::Bomb ? ReplayMode::Bomb : ReplayMode::Classic;
    // The seed comes from the game's own record; with another one the replay would deal other
    // pieces and the moves would not fit them.
    options.seed = game["seed"].get<unsigned>();
    options.dataDir = data.file("data");
    std::istringstream in(moves);
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(runReplay(options, in, out, err), 0) << err.str();
    std::istringstream lines(out.str());
    std::string line;
    nlohmann::json last;
    int placed = 0;
    while (std::getline(lines, line)) {
        last = nlohmann::json::parse(line);
        // The opening line has placed false, so the sum counts moves only, and last ends up as the
        // state after the final move.
        placed += last["placed"].get<bool>() ? 1 : 0;
    }
    // Every recorded move must place; a single refusal would mean that the two games had drifted
    // apart.
    EXPECT_EQ(placed, static_cast<int>(game["moves"].size()));
    EXPECT_EQ(last["score"], game["score"]);
    EXPECT_EQ(last["over"].get<bool>(), GetParam() == GameMode::Bomb);
}

INSTANTIATE_TEST_SUITE_P(Modes, SimReplay, testing::Values(GameMode::Classic, GameMode::Bomb),
                         [](const auto& param) {
                             // The names replace gtest's default numbers in the test names. They
                             // must be unique and made of letters, digits or underscores.
                             return param.param == GameMode::Bomb ? "bomb" : "classic";
                         });

} // namespace
