#include "tools/brovik/sim/SimRunner.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <ostream>
#include <thread>
#include <vector>

std::string simGameLine(const SimGameResult& game) {
    nlohmann::ordered_json line;
    line["mode"] = simModeName(game.mode);
    line["game"] = game.number;
    line["seed"] = game.seed;
    auto moves = nlohmann::json::array();
    for (const rules::bot::BotMove& m : game.moves) {
        moves.push_back({m.slot, m.row, m.col});
    }
    line["moves"] = std::move(moves);
    line["score"] = game.score;
    return line.dump();
}

namespace {

// Results come in from the workers in any order; the games are written and summed in game
// order, as soon as every game before them is done. A game is started only within `window`
// games of the first one not yet summed, so the results held at once stay few whatever the
// size of the study.
class InOrder {
public:
    InOrder(std::uint64_t count, std::size_t window, std::ostream* out)
        : count_(count), pending_(window), out_(out) {}

    // Waits until game `index` may start; false once the study is told to stop.
    bool mayStart(std::uint64_t index) {
        std::unique_lock<std::mutex> hold(lock_);
        room_.wait(hold, [&] { return stopped_ || index < next_ + pending_.size(); });
        return !stopped_;
    }

    void finish(std::uint64_t index, SimGameResult result) {
        const std::lock_guard<std::mutex> hold(lock_);
        ++finished_;
        pending_[index % pending_.size()] = std::move(result);
        for (auto* slot = &pending_[next_ % pending_.size()]; next_ < count_ && *slot;
             slot = &pending_[next_ % pending_.size()]) {
            summary_.add(**slot);
            if (out_ != nullptr) {
                *out_ << simGameLine(**slot) << '\n';
            }
            slot->reset();
            ++next_;
        }
        room_.notify_all();
        done_.notify_all();
    }

    // No game starts any more; those under way still finish.
    void stop() {
        const std::lock_guard<std::mutex> hold(lock_);
        stopped_ = true;
        room_.notify_all();
    }

    // Waits until all games are done or the timeout passes; returns the games finished.
    std::uint64_t waitFor(std::chrono::milliseconds timeout) {
        std::unique_lock<std::mutex> hold(lock_);
        done_.wait_for(hold, timeout, [&] { return next_ == count_; });
        return next_ == count_ ? next_ : finished_;
    }

    // The games summed, in order, once the workers are done.
    std::uint64_t summed() const { return next_; }
    SimSummary& summary() { return summary_; }

private:
    std::mutex lock_;
    std::condition_variable done_;
    std::condition_variable room_;
    std::uint64_t count_;
    std::vector<std::optional<SimGameResult>> pending_;
    std::uint64_t next_ = 0;
    std::uint64_t finished_ = 0;
    bool stopped_ = false;
    std::ostream* out_;
    SimSummary summary_;
};

// Games that each worker may be ahead of the slowest game still under way.
constexpr std::size_t kGamesAheadPerJob = 8;

} // namespace

SimSummary runSim(const SimRun& run, std::ostream* gamesOut, const SimProgress& progress) {
    const auto bot = rules::bot::makeBot(run.bot);
    const int jobs = static_cast<int>(std::max<std::uint64_t>(
        1, std::min<std::uint64_t>(static_cast<std::uint64_t>(run.jobs), run.count)));
    InOrder results(run.count, static_cast<std::size_t>(jobs) * kGamesAheadPerJob, gamesOut);
    std::atomic<std::uint64_t> next{0};
    auto work = [&] {
        for (std::uint64_t i = next++; i < run.count && results.mayStart(i); i = next++) {
            const std::uint64_t number = run.first + i;
            results.finish(i, playSimGame(run.mode, number, simGameSeed(run.seed, number), *bot,
                                          run.moveLimit));
        }
    };
    std::vector<std::thread> workers;
    for (int j = 0; j < jobs; ++j) {
        workers.emplace_back(work);
    }
    std::uint64_t done = 0;
    bool goOn = true;
    while (done < run.count && goOn) {
        done = results.waitFor(std::chrono::milliseconds(200));
        goOn = !progress || progress(done);
    }
    results.stop();
    for (std::thread& worker : workers) {
        worker.join();
    }
    SimSummary summary = std::move(results.summary());
    summary.bot = std::string(rules::bot::botName(run.bot));
    summary.moveLimit = run.moveLimit;
    summary.mode = simModeName(run.mode);
    summary.seed = run.seed;
    summary.studyGames = run.studyGames != 0 ? run.studyGames : run.count;
    summary.parts.push_back({run.seed, run.first, results.summed()});
    if (summary.modes.empty()) {
        summary.modes[simModeName(run.mode)] = {};
    }
    return summary;
}
