/*
 * Turns the text of the sim options into a run, plays it and reports it. addSimCommand binds the
 * options to the strings of a SimCommandLine, and runSimCommand parses those strings, opens the
 * output files, plays the games and writes the results; with merge set it reads finished summaries
 * and joins them instead. Both ways end in printSummary and writeResults and share Outputs, whose
 * files are opened before the results are written and committed one by one afterwards.
 */
#include "tools/brovik/sim/SimCommand.h"

#include "tools/brovik/common/OptionValue.h"
#include "tools/brovik/common/OutputFile.h"
#include "tools/brovik/common/SharedOptions.h"
#include "tools/brovik/sim/SimPlot.h"
#include "tools/brovik/sim/SimRunner.h"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <optional>
#include <ostream>
#include <sstream>
#include <thread>

// The options and the merge callback keep references into `line`, so it must outlive the parsing
// of the command line.
CLI::App* addSimCommand(CLI::App& program, SimCommandLine& line) {
    CLI::App* sim = program.add_subcommand(
        "sim", "Play many games with a bot and summarise them (see also: brovik sim merge)");
    sim->add_option("--mode", line.mode, "classic or bomb (default classic)")->type_name("MODE");
    sim->add_option("--games", line.games, "number of games, 1 to 1000000000 (default 100)")
        ->type_name("N");
    sim->add_option("--seed", line.seed,
                    "study seed 0 to 4294967295 (default 1); game n is seeded from it and n")
        ->type_name("N");
    sim->add_option("--bot", line.bot, "greedy or search (default greedy)")->type_name("BOT");
    sim->add_option("--jobs", line.jobs, "worker threads, 1 to 1024 (default: every core)")
        ->type_name("N");
    sim->add_option("--shard", line.shard, "K/N: play only the K-th of N equal parts of the games")
        ->type_name("K/N");
    sim->add_option("--max-moves", line.maxMoves,
                    "a game ends after this many moves, 1 to 10000000 (default 20000)")
        ->type_name("N");
    sim->add_option("--json", line.json, "write the summary as JSON to this file")
        ->type_name("FILE");
    sim->add_option("--games-out", line.gamesOut, "write one JSON line per game to this file")
        ->type_name("FILE");
    sim->add_option("--plot", line.plot, "draw the score and length distributions (.svg or .png)")
        ->type_name("FILE");
    // At most one subcommand: sim alone plays games, sim merge joins summaries.
    sim->require_subcommand(0, 1);
    CLI::App* merge = sim->add_subcommand(
        "merge", "Combine summaries written by brovik sim --json (e.g. one per shard)");
    merge->add_option("files", line.mergeFiles, "the summaries")->type_name("FILE")->required();
    // Bound to the same fields as the options of sim itself, so Outputs::open and writeResults
    // serve both commands.
    merge->add_option("--json", line.json, "write the merged summary to this file")
        ->type_name("FILE");
    merge->add_option("--plot", line.plot, "draw the merged distributions (.svg or .png)")
        ->type_name("FILE");
    merge->callback([&line] { line.merge = true; });
    // An option that sim does not know is handed up to the program, so one of the program's own
    // options is accepted after `sim` too; checkSimCommand then refuses those that make no sense
    // here.
    sim->fallthrough();
    return sim;
}

SimCommandLine checkSimCommand(const SimCommandLine& line, const SharedOptions& shared) {
    shared.refuse({"--data-dir", "--size", "--frames", "--headless"}, " is not an option of sim");
    return line;
}

namespace {

// The default, part 1 of 1, is the whole study.
struct Shard {
    std::uint64_t k = 1;
    std::uint64_t n = 1;
};

// Splits at the first slash: "3/8" gives {3, 8}, while "3", "0/8" and "9/8" are refused. The cap
// on N also keeps the products in runSimCommand small: a million shards times a billion games is
// 10^15, well within 64 bits.
Shard shardOf(const std::string& text) {
    const auto slash = text.find('/');
    const auto k = parseWholeNumber<std::uint64_t>(text.substr(0, slash));
    const auto n = slash == std::string::npos
                       ? std::nullopt
                       : parseWholeNumber<std::uint64_t>(text.substr(slash + 1));
    if (!k || !n || *n < 1 || *n > 1'000'000 || *k < 1 || *k > *n) {
        throw UsageError("--shard must be K/N with N from 1 to 1000000 and K from 1 to N" +
                         got(text));
    }
    return {*k, *n};
}

// The files a run writes, each made (as a temporary file beside its path) before the games
// start, so that a wrong path is told at once and not after an hour of play, and each put in
// place only when complete.
struct Outputs {
    // An empty optional means that the file was not asked for.
    std::optional<OutputFile> json;
    std::optional<OutputFile> gamesOut;
    std::optional<OutputFile> plot;

    // False after telling which file cannot be written.
    bool open(const SimCommandLine& line, std::ostream& err) {
        // Stops at the first file that cannot be made, so one message is printed.
        return open(json, line.json, "--json", err) &&
               open(gamesOut, line.gamesOut, "--games-out", err) &&
               open(plot, line.plot, "--plot", err);
    }

    // Puts a finished file in place; false after telling what failed.
    static bool commit(std::optional<OutputFile>& file, const std::string& path, const char* what,
                       std::ostream& err) {
        // A file that was not asked for counts as committed, so callers need not test for it
        // first.
        std::string error;
        if (file && !file->commit(error)) {
            err << "brovik sim: cannot write " << what << " " << path << ": " << error << "\n";
            return false;
        }
        return true;
    }

private:
    static bool open(std::optional<OutputFile>& file, const std::string& path, const char* what,
                     std::ostream& err) {
        // An empty path means the option was not given: success, with `file` left empty.
        if (path.empty()) {
            return true;
        }
        std::string error;
        file = OutputFile::create(path, error);
        if (!file) {
            err << "brovik sim: cannot write " << what << " " << path << ": " << error << "\n";
        }
        return file.has_value();
    }
};

// Minutes and seconds, rounded to the nearest second: 75.6 becomes 76 and prints as 1:16. Hours
// are not split off, so 3600 prints as 60:00.
std::string clock(double seconds) {
    const long s = static_cast<long>(seconds + 0.5);
    std::ostringstream text;
    text << s / 60 << ":" << std::setw(2) << std::setfill('0') << s % 60;
    return text.str();
}

bool printSummary(const SimSummary& summary, std::ostream& out, std::ostream& err,
                  const char* program) {
    for (const auto& [name, m] : summary.modes) {
        out << name << " (" << summary.bot << " bot): " << m.games << " games\n";
        // Fixed notation without decimals stays set for the lines below, so the mean moves and
        // lines are printed as whole numbers too.
        out << "  score  mean " << std::fixed << std::setprecision(0) << m.scores.mean()
            << "  median " << m.scores.percentile(0.5) << "  p10 " << m.scores.percentile(0.1)
            << "  p90 " << m.scores.percentile(0.9) << "  max " << m.scores.max() << "\n";
        out << "  moves  mean " << m.moves.mean() << "  median " << m.moves.percentile(0.5)
            << "   lines mean " << m.lines.mean() << "\n";
        out << "  levels reached (games, median drop):";
        for (const SimLevel& level : simLevels()) {
            // levelMoves is indexed by the level's number, while gamesReaching goes by the score
            // at which the level begins.
            out << "  " << level.level << ": " << m.gamesReaching(level.firstScore) << " ("
                << m.levelMoves[static_cast<std::size_t>(level.level)].percentile(0.5) << ")";
        }
        out << "\n  turns with a piece that fits nowhere: " << m.turnsWithPieceFittingNowhere
            << " of " << m.turns << "\n";
        out << "  ended by no fit " << m.endedByNoFit;
        if (name == "bomb") {
            out << ", by an explosion " << m.endedByExplosion;
        }
        out << ", at the move limit " << m.endedByMoveLimit << "\n";
        out.unsetf(std::ios::fixed);
    }
    // Output may still sit in a buffer, so a full device can show only after the flush; the state
    // is tested after it.
    out.flush();
    if (!out) {
        err << program << ": the summary cannot be written (standard output is full or closed)\n";
        return false;
    }
    return true;
}

// Writes the summary and its picture where asked; false after telling what failed.
bool writeResults(const SimSummary& summary, Outputs& outputs, const SimCommandLine& line,
                  std::ostream& err) {
    // One file's failure does not keep the other from being written; `ok` remembers it for the
    // exit status.
    bool ok = true;
    if (outputs.json) {
        outputs.json->stream() << summary.toJson().dump(2) << '\n';
        ok = Outputs::commit(outputs.json, line.json, "--json", err);
    }
    if (outputs.plot) {
        std::string error;
        // A plot that could not be drawn is not committed, so no incomplete picture is put at the
        // path.
        if (!writeSimPlot(summary, line.plot, outputs.plot->stream(), error)) {
            err << "brovik sim: cannot write --plot " << line.plot << ": " << error << "\n";
            ok = false;
        } else {
            // The commit stands left of && so that it runs even when the JSON file has failed.
            ok = Outputs::commit(outputs.plot, line.plot, "--plot", err) && ok;
        }
    }
    return ok;
}

// The first summary becomes the base and each later one is added to it, after sameStudy has
// confirmed that they belong together. A summary of another study is a usage error (2); one that
// cannot be read, parsed or joined gives 1. The first failure ends the merge before any output
// file is opened.
int runMerge(const SimCommandLine& line, std::ostream& out, std::ostream& err) {
    std::optional<SimSummary> merged;
    for (const std::string& path : line.mergeFiles) {
        std::ifstream file(path, std::ios::binary);
        if (!file) {
            err << "brovik sim merge: cannot read " << path << ": " << std::strerror(errno) << "\n";
            return 1;
        }
        // With an error code the test does not throw; if it cannot tell, the path counts as no
        // directory and reading goes on.
        std::error_code unknown;
        if (std::filesystem::is_directory(path, unknown)) {
            // It opens, and reads as if empty.
            err << "brovik sim merge: cannot read " << path << ": it is a directory\n";
            return 1;
        }
        std::ostringstream text;
        text << file.rdbuf();
        std::string error;
        auto summary = SimSummary::fromJson(text.str(), error);
        if (!summary) {
            err << "brovik sim merge: " << path << ": " << error << "\n";
            return 1;
        }
        if (!merged) {
            merged = std::move(summary);
        } else if (!merged->sameStudy(*summary, error)) {
            err << "brovik sim merge: " << path << " is not a shard of the same study: " << error
                << "\n";
            return 2;
        } else if (!merged->merge(*summary, error)) {
            err << "brovik sim merge: " << path << " cannot join the others: " << error << "\n";
            return 1;
        }
    }
    // The option `files` is required, so the loop has run at least once and `merged` holds a
    // summary from here on.
    Outputs outputs;
    if (!outputs.open(line, err)) {
        return 1;
    }
    const bool printed = printSummary(*merged, out, err, "brovik sim merge");
    // writeResults stands first so that the files are written even when printing has failed.
    return writeResults(*merged, outputs, line, err) && printed ? 0 : 1;
}

} // namespace

int runSimCommand(const SimCommandLine& line, std::ostream& out, std::ostream& err, bool terminal) {
    if (line.merge) {
        // The merge returns before the checks of the sim options below, so the plot's name is
        // tested here, before any summary is read.
        if (!line.plot.empty() && !isSimPlotName(line.plot)) {
            err << "brovik sim merge: --plot must name a .svg or .png file" << got(line.plot)
                << "\n";
            return 2;
        }
        return runMerge(line, out, err);
    }
    SimRun run;
    Shard shard;
    std::uint64_t games = 0;
    // Every option is parsed before a file is opened or a game played; the first bad value throws
    // and ends the run with one line and status 2.
    try {
        if (line.mode != "classic" && line.mode != "bomb") {
            throw UsageError("--mode must be classic or bomb" + got(line.mode));
        }
        run.mode = line.mode == "bomb" ? rules::GameMode::Bomb : rules::GameMode::Classic;
        const auto bot = rules::bot::botKindByName(line.bot);
        if (!bot) {
            throw UsageError("--bot must be greedy or search" + got(line.bot));
        }
        run.bot = *bot;
        games = wholeNumber<std::uint64_t>("--games", line.games, 1, 1'000'000'000);
        run.seed = wholeNumber<std::uint64_t>("--seed", line.seed, 0, 4294967295ull);
        // hardware_concurrency() may return 0 when the number is unknown; one thread is used then.
        const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
        run.jobs = line.jobs.empty() ? cores : wholeNumber<int>("--jobs", line.jobs, 1, 1024);
        run.moveLimit = line.maxMoves.empty()
                            ? kSimMoveLimit
                            : wholeNumber<int>("--max-moves", line.maxMoves, 1, 10'000'000);
        if (!line.shard.empty()) {
            shard = shardOf(line.shard);
        }
        if (!line.plot.empty() && !isSimPlotName(line.plot)) {
            throw UsageError("--plot must name a .svg or .png file" + got(line.plot));
        }
    } catch (const UsageError& usage) {
        err << "brovik sim: " << usage.what() << "\n";
        return 2;
    }
    // Shard K of N plays games (K-1) G / N up to K G / N: the parts are disjoint and together
    // they are exactly the games of the whole study.
    run.first = (shard.k - 1) * games / shard.n;
    run.count = shard.k * games / shard.n - run.first;
    // The size of the whole study, not of this shard.
    run.studyGames = games;

    Outputs outputs;
    if (!outputs.open(line, err)) {
        return 1;
    }

    const auto start = std::chrono::steady_clock::now();
    auto seconds = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    // Redraws one line in place: \r goes back to its start, and \x1b[K clears what a longer line
    // left behind. Without a terminal nothing is drawn. The bar is scaled in whole numbers, so 50
    // of 200 games fill 50 * 30 / 200 = 7 of its 30 places.
    auto progress = [&](std::uint64_t done) {
        if (!terminal) {
            return true;
        }
        const double elapsed = seconds();
        const double rate = elapsed > 0 ? static_cast<double>(done) / elapsed : 0.0;
        constexpr int kBarWidth = 30;
        // An empty shard shows a full bar, which also avoids a division by zero.
        const int filled =
            run.count == 0 ? kBarWidth : static_cast<int>(done * kBarWidth / run.count);
        err << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
            << std::string(static_cast<std::size_t>(kBarWidth - filled), '.') << "] " << done << "/"
            << run.count << " games  " << std::fixed << std::setprecision(1) << rate << " games/s  "
            << (rate > 0 ? clock(static_cast<double>(run.count - done) / rate) : "-:--")
            << " left\x1b[K" << std::flush;
        err.unsetf(std::ios::fixed);
        return true;
    };
    const SimSummary summary =
        runSim(run, outputs.gamesOut ? &outputs.gamesOut->stream() : nullptr, progress);
    const double elapsed = seconds();
    if (terminal) {
        // Moves off the progress line, so that the message below does not overwrite it.
        err << "\n";
    }
    err << "brovik sim: " << run.count << " " << line.mode << " games with the " << line.bot
        << " bot in " << std::fixed << std::setprecision(1) << elapsed << " s ("
        << (elapsed > 0 ? static_cast<double>(run.count) / elapsed : 0.0) << " games/s, "
        << run.jobs << (run.jobs == 1 ? " thread" : " threads") << ")\n";
    err.unsetf(std::ios::fixed);

    // Each step below stands left of &&, so all of them are tried and any failure still makes the
    // status 1.
    bool ok = Outputs::commit(outputs.gamesOut, line.gamesOut, "--games-out", err);
    ok = printSummary(summary, out, err, "brovik sim") && ok;
    ok = writeResults(summary, outputs, line, err) && ok;
    return ok ? 0 : 1;
}
