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
// order, as soon as every game before them is done.
class InOrder {
public:
    InOrder(std::uint64_t count, std::ostream* out) : pending_(count), out_(out) {}

    void finish(std::uint64_t index, SimGameResult result) {
        const std::lock_guard<std::mutex> hold(lock_);
        ++finished_;
        pending_[index] = std::move(result);
        while (next_ < pending_.size() && pending_[next_]) {
            summary_.add(*pending_[next_]);
            if (out_ != nullptr) {
                *out_ << simGameLine(*pending_[next_]) << '\n';
            }
            pending_[next_].reset();
            ++next_;
        }
        done_.notify_all();
    }

    // Waits until all games are done or the timeout passes; returns the games finished.
    std::uint64_t waitFor(std::chrono::milliseconds timeout) {
        std::unique_lock<std::mutex> hold(lock_);
        done_.wait_for(hold, timeout, [&] { return next_ == pending_.size(); });
        return next_ == pending_.size() ? next_ : finished_;
    }

    SimSummary& summary() { return summary_; }

private:
    std::mutex lock_;
    std::condition_variable done_;
    std::vector<std::optional<SimGameResult>> pending_;
    std::uint64_t next_ = 0;
    std::uint64_t finished_ = 0;
    std::ostream* out_;
    SimSummary summary_;
};

} // namespace

SimSummary runSim(const SimRun& run, std::ostream* gamesOut, const SimProgress& progress) {
    const auto bot = rules::bot::makeBot(run.bot);
    InOrder results(run.count, gamesOut);
    std::atomic<std::uint64_t> next{0};
    auto work = [&] {
        for (std::uint64_t i = next++; i < run.count; i = next++) {
            const std::uint64_t number = run.first + i;
            results.finish(i, playSimGame(run.mode, number, simGameSeed(run.seed, number), *bot,
                                          run.moveLimit));
        }
    };
    const int jobs = static_cast<int>(std::max<std::uint64_t>(
        1, std::min<std::uint64_t>(static_cast<std::uint64_t>(run.jobs), run.count)));
    std::vector<std::thread> workers;
    for (int j = 0; j < jobs; ++j) {
        workers.emplace_back(work);
    }
    std::uint64_t done = 0;
    while (done < run.count) {
        done = results.waitFor(std::chrono::milliseconds(200));
        if (progress) {
            progress(done);
        }
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    SimSummary summary = std::move(results.summary());
    summary.bot = std::string(rules::bot::botName(run.bot));
    summary.moveLimit = run.moveLimit;
    summary.parts.push_back({run.seed, run.first, run.count});
    if (summary.modes.empty()) {
        summary.modes[simModeName(run.mode)] = {};
    }
    return summary;
}
