/*
 * Turns finished games into exact counts per mode, adds the shards of a study together, and writes
 * and reads the result as JSON. Games enter through `add`, which files them under their mode name;
 * means, percentiles and shares are not stored but worked out from the counts when the JSON is
 * built. For that reason `merge` only has to add counts, and `fromJson` reads back the counts and
 * leaves the derived figures alone. The level table from `simLevels` ties the parts together: its
 * level numbers index `levelMoves`, and its first scores decide how many games count as having
 * reached a level, both when writing and when checking a file.
 */
#include "tools/brovik/sim/SimSummary.h"

#include "rules/PendingTileManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <type_traits>

std::uint64_t SimHistogram::total() const {
    std::uint64_t n = 0;
    for (const auto& [value, games] : counts) {
        n += games;
    }
    return n;
}

// Weighs each value by its games, in long double so that a large sum cannot overflow an integer.
// For 10 in three games and 20 in one, the result is 50 / 4 = 12.5. An empty histogram gives 0
// instead of dividing by zero.
double SimHistogram::mean() const {
    const std::uint64_t n = total();
    if (n == 0) {
        return 0.0;
    }
    long double sum = 0;
    for (const auto& [value, games] : counts) {
        sum += static_cast<long double>(value) * static_cast<long double>(games);
    }
    return static_cast<double>(sum / static_cast<long double>(n));
}

long long SimHistogram::percentile(double p) const {
    const std::uint64_t n = total();
    if (n == 0) {
        return 0;
    }
    // The rank counts games from 1 in ascending order of value. With 10 in three games and 20 in
    // one, p = 0.5 gives rank 2 and so 10, while p = 0.9 gives ceil(3.6) = 4 and so 20. The lower
    // bound of 1 makes p = 0 mean the smallest value that has a game.
    const auto rank = std::max<std::uint64_t>(
        1, static_cast<std::uint64_t>(std::ceil(p * static_cast<double>(n))));
    std::uint64_t seen = 0;
    for (const auto& [value, games] : counts) {
        seen += games;
        if (seen >= rank) {
            return value;
        }
    }
    // Reached only if the rank is larger than n, as with a p above 1. The map has a last entry
    // here because n is not 0.
    return counts.rbegin()->first;
}

long long SimHistogram::max() const {
    return counts.empty() ? 0 : counts.rbegin()->first;
}

// Every game goes once into each of the score, move and line histograms, so their totals stay
// equal to `games`; `fromJson` refuses a file where they differ.
void SimModeSummary::add(const SimGameResult& game) {
    ++games;
    scores.add(game.score);
    moves.add(static_cast<long long>(game.moves.size()));
    lines.add(game.lines);
    for (std::size_t level = 0; level < levelMoves.size(); ++level) {
        // A negative entry leaves the game out of that level, so the level's total is the number
        // of games that have a move recorded for it. Move 0 does count.
        if (game.levelMoves[level] >= 0) {
            levelMoves[level].add(game.levelMoves[level]);
        }
    }
    turns += static_cast<std::uint64_t>(game.turns);
    turnsWithPieceFittingNowhere += static_cast<std::uint64_t>(game.turnsWithPieceFittingNowhere);
    switch (game.end) {
    case SimEnd::NoFit:
        ++endedByNoFit;
        break;
    case SimEnd::Explosion:
        ++endedByExplosion;
        break;
    case SimEnd::MoveLimit:
        ++endedByMoveLimit;
        break;
    }
}

// Adding the counts value by value gives the same state as adding the other summary's games one at
// a time, so percentiles taken afterwards are exact, not averages of averages.
void SimModeSummary::merge(const SimModeSummary& other) {
    games += other.games;
    for (const auto& [value, n] : other.scores.counts) {
        scores.add(value, n);
    }
    for (const auto& [value, n] : other.moves.counts) {
        moves.add(value, n);
    }
    for (const auto& [value, n] : other.lines.counts) {
        lines.add(value, n);
    }
    for (std::size_t level = 0; level < levelMoves.size(); ++level) {
        for (const auto& [value, n] : other.levelMoves[level].counts) {
            levelMoves[level].add(value, n);
        }
    }
    turns += other.turns;
    turnsWithPieceFittingNowhere += other.turnsWithPieceFittingNowhere;
    endedByNoFit += other.endedByNoFit;
    endedByExplosion += other.endedByExplosion;
    endedByMoveLimit += other.endedByMoveLimit;
}

// Starts at the first value not below `score`, so a game that ends exactly on it counts. With
// scores 0 (two games), 500 (one) and 900 (four), asking for 500 gives 5.
std::uint64_t SimModeSummary::gamesReaching(long long score) const {
    std::uint64_t reached = 0;
    for (auto it = scores.counts.lower_bound(score); it != scores.counts.end(); ++it) {
        reached += it->second;
    }
    return reached;
}

// These names are also the keys of `modes`, the names `fromJson` accepts and what `modeJson` tests
// for, so a change here has to be made there too.
std::string simModeName(rules::GameMode mode) {
    return mode == rules::GameMode::Bomb ? "bomb" : "classic";
}

void SimSummary::add(const SimGameResult& game) {
    modes[simModeName(game.mode)].add(game);
}

namespace {

// Names the same five fields that `sameStudy` compares, so the message shows whichever one
// differs.
std::string studyName(const SimSummary& s) {
    return std::to_string(s.studyGames) + " " + s.mode + " games of seed " +
           std::to_string(s.seed) + ", " + s.bot + " bot, move limit " +
           std::to_string(s.moveLimit);
}

} // namespace

bool SimSummary::sameStudy(const SimSummary& other, std::string& error) const {
    if (other.bot == bot && other.moveLimit == moveLimit && other.mode == mode &&
        other.seed == seed && other.studyGames == studyGames) {
        return true;
    }
    error = "of different studies (" + studyName(*this) + "; " + studyName(other) + ")";
    return false;
}

// All checks come before the first change, which is what leaves this summary untouched on failure.
bool SimSummary::merge(const SimSummary& other, std::string& error) {
    if (!sameStudy(other, error)) {
        return false;
    }
    for (const SimPart& a : parts) {
        for (const SimPart& b : other.parts) {
            // The ranges are half-open. Games 0 to 99 and a part starting at 100 do not overlap,
            // since 100 < 100 is false; a part starting at 50 does, and the message then names
            // game 50, the larger of the two starts.
            if (a.seed == b.seed && a.first < b.first + b.count && b.first < a.first + a.count) {
                error = "both hold games of seed " + std::to_string(a.seed) + " from game " +
                        std::to_string(std::max(a.first, b.first));
                return false;
            }
        }
    }
    parts.insert(parts.end(), other.parts.begin(), other.parts.end());
    // Sorting makes the order of the parts independent of the order in which shards are merged.
    // Adjoining parts stay separate entries.
    std::sort(parts.begin(), parts.end(), [](const SimPart& a, const SimPart& b) {
        return a.seed != b.seed ? a.seed < b.seed : a.first < b.first;
    });
    // A mode that only the other summary has is created empty here and then filled.
    for (const auto& [name, games] : other.modes) {
        modes[name].merge(games);
    }
    return true;
}

const std::vector<SimLevel>& simLevels() {
    static const std::vector<SimLevel> levels = [] {
        std::vector<SimLevel> list{{0, 8, 0}};
        const int reaches[] = {PendingTileManager::kReachOfGroup9,
                               PendingTileManager::kReachOfGroup10,
                               PendingTileManager::kReachOfGroup11};
        // Carried over from one level to the next, so first scores never fall along the list. The
        // search ends only if the best draw can get to each of the three reaches at some score.
        int score = 0;
        for (int i = 0; i < 3; ++i) {
            // The best draw (999) reaches furthest; find the first score where it gets there.
            while (PendingTileManager::dealReach(999, score) < reaches[i]) {
                ++score;
            }
            // Gives level 1 with last group 9 up to level 3 with last group 11. Together with
            // level 0 these are the four slots of `levelMoves`, so another level here needs a
            // larger array there.
            list.push_back({i + 1, 9 + i, score});
        }
        return list;
    }();
    return levels;
}

namespace {

using Json = nlohmann::ordered_json;

Json statistics(const SimHistogram& h) {
    return {{"mean", h.mean()},
            {"median", h.percentile(0.5)},
            {"p10", h.percentile(0.1)},
            {"p90", h.percentile(0.9)},
            {"max", h.max()}};
}

// Pairs keep the values as numbers, which object keys could not, and come out in ascending order:
// [[10,3],[20,1]].
Json histogramJson(const SimHistogram& h) {
    Json pairs = Json::array();
    for (const auto& [value, games] : h.counts) {
        pairs.push_back({value, games});
    }
    return pairs;
}

// The zero case avoids 0 / 0, a NaN that the JSON library would write as null.
double share(std::uint64_t part, std::uint64_t whole) {
    return whole == 0 ? 0.0 : static_cast<double>(part) / static_cast<double>(whole);
}

Json modeJson(const std::string& name, const SimModeSummary& m) {
    Json levels = Json::array();
    for (const SimLevel& level : simLevels()) {
        // Counted from the final scores, not from `levelMoves`; `fromJson` insists that the two
        // agree.
        const std::uint64_t reached = m.gamesReaching(level.firstScore);
        levels.push_back(
            {{"level", level.level},
             {"groups", "0-" + std::to_string(level.lastGroup)},
             {"firstScore", level.firstScore},
             {"games", reached},
             {"share", share(reached, m.games)},
             {"reachedAtMove", statistics(m.levelMoves[static_cast<std::size_t>(level.level)])}});
    }
    Json endings = {{"noFit", m.endedByNoFit}};
    // Left out for other modes; `fromJson` takes a missing entry as 0.
    if (name == "bomb") {
        endings["explosion"] = m.endedByExplosion;
    }
    endings["moveLimit"] = m.endedByMoveLimit;
    return {{"games", m.games},
            {"score", statistics(m.scores)},
            {"moves", statistics(m.moves)},
            {"lines", statistics(m.lines)},
            {"levels", levels},
            {"deals",
             {{"turns", m.turns},
              {"withPieceFittingNowhere", m.turnsWithPieceFittingNowhere},
              {"share", share(m.turnsWithPieceFittingNowhere, m.turns)}}},
            {"endings", endings},
            {"histograms",
             {{"score", histogramJson(m.scores)},
              {"moves", histogramJson(m.moves)},
              {"lines", histogramJson(m.lines)},
              {"levelMoves", [&] {
                   // Levels nobody reached are written as empty arrays, since the reader requires
                   // one entry per level.
                   Json perLevel = Json::array();
                   for (const SimHistogram& h : m.levelMoves) {
                       perLevel.push_back(histogramJson(h));
                   }
                   return perLevel;
               }()}}}};
}

// Reading throws on a wrong type, a missing key or a number out of range (nlohmann's own
// exceptions, or these); fromJson turns them into an error message.
template <class T>
T wholeNumber(const nlohmann::json& value) {
    // A conversion from a fraction or an out-of-range number would be undefined: checked first.
    const bool fits = std::is_signed_v<T>
                          ? (value.is_number_unsigned()
                                 ? value.get<std::uint64_t>() <=
                                       static_cast<std::uint64_t>(std::numeric_limits<T>::max())
                                 : value.is_number_integer() &&
                                       value.get<std::int64_t>() >= std::numeric_limits<T>::min() &&
                                       value.get<std::int64_t>() <= std::numeric_limits<T>::max())
                          : value.is_number_unsigned() &&
                                value.get<std::uint64_t>() <= std::numeric_limits<T>::max();
    // The parser stores non-negative integers as unsigned and negative ones as signed, hence the
    // two ways to fit a signed type. For int, 2147483648 fails the unsigned comparison, -5 passes
    // the signed one, and 3.0 fails because it is stored as a fraction.
    if (!fits) {
        throw std::runtime_error("a value is not a whole number in range");
    }
    return value.get<T>();
}

// A value listed twice has its games added together.
SimHistogram histogramFrom(const nlohmann::json& pairs) {
    SimHistogram h;
    for (const auto& pair : pairs) {
        if (!pair.is_array() || pair.size() != 2) {
            throw std::runtime_error("a histogram entry is not a [value, games] pair");
        }
        h.add(wholeNumber<long long>(pair.at(0)), wholeNumber<std::uint64_t>(pair.at(1)));
    }
    return h;
}

} // namespace

nlohmann::ordered_json SimSummary::toJson() const {
    Json partList = Json::array();
    for (const SimPart& p : parts) {
        partList.push_back({{"seed", p.seed}, {"firstGame", p.first}, {"games", p.count}});
    }
    // Starts as an object so that a summary without modes gives {} and not null.
    Json modeList = Json::object();
    for (const auto& [name, games] : modes) {
        modeList[name] = modeJson(name, games);
    }
    return {{"summary", "brovik sim"},
            {"bot", bot},
            {"moveLimit", moveLimit},
            {"study", {{"mode", mode}, {"seed", seed}, {"games", studyGames}}},
            {"parts", partList},
            {"modes", modeList}};
}

// Everything is gathered in a local summary that is returned only after the last check, so a
// caller never gets a half-read one.
std::optional<SimSummary> SimSummary::fromJson(const std::string& text, std::string& error) {
    try {
        const nlohmann::json doc = nlohmann::json::parse(text);
        // The object test has to come first, because `value` throws on any other JSON type.
        if (!doc.is_object() || doc.value("summary", "") != "brovik sim") {
            error = "not a summary written by brovik sim --json";
            return std::nullopt;
        }
        SimSummary summary;
        summary.bot = doc.at("bot").get<std::string>();
        summary.moveLimit = wholeNumber<int>(doc.at("moveLimit"));
        if (summary.moveLimit < 1) {
            error = "the move limit is below 1";
            return std::nullopt;
        }
        const auto& study = doc.at("study");
        summary.mode = study.at("mode").get<std::string>();
        if (summary.mode != "classic" && summary.mode != "bomb") {
            error = "the study's mode is neither classic nor bomb";
            return std::nullopt;
        }
        summary.seed = wholeNumber<std::uint64_t>(study.at("seed"));
        summary.studyGames = wholeNumber<std::uint64_t>(study.at("games"));
        for (const auto& p : doc.at("parts")) {
            summary.parts.push_back({wholeNumber<std::uint64_t>(p.at("seed")),
                                     wholeNumber<std::uint64_t>(p.at("firstGame")),
                                     wholeNumber<std::uint64_t>(p.at("games"))});
        }
        for (const auto& [name, m] : doc.at("modes").items()) {
            if (name != "classic" && name != "bomb") {
                error = "unknown mode \"" + name.substr(0, 20) + "\"";
                return std::nullopt;
            }
            SimModeSummary mode;
            mode.games = wholeNumber<std::uint64_t>(m.at("games"));
            const auto& h = m.at("histograms");
            mode.scores = histogramFrom(h.at("score"));
            mode.moves = histogramFrom(h.at("moves"));
            mode.lines = histogramFrom(h.at("lines"));
            const auto& perLevel = h.at("levelMoves");
            // Checked before the loop below, which reads one entry for each slot of `levelMoves`.
            if (!perLevel.is_array() || perLevel.size() != mode.levelMoves.size()) {
                error = "the level histograms of " + name + " are not one per level";
                return std::nullopt;
            }
            for (std::size_t level = 0; level < mode.levelMoves.size(); ++level) {
                mode.levelMoves[level] = histogramFrom(perLevel.at(level));
            }
            mode.turns = wholeNumber<std::uint64_t>(m.at("deals").at("turns"));
            mode.turnsWithPieceFittingNowhere =
                wholeNumber<std::uint64_t>(m.at("deals").at("withPieceFittingNowhere"));
            const auto& endings = m.at("endings");
            mode.endedByNoFit = wholeNumber<std::uint64_t>(endings.at("noFit"));
            mode.endedByExplosion = endings.contains("explosion")
                                        ? wholeNumber<std::uint64_t>(endings.at("explosion"))
                                        : 0;
            mode.endedByMoveLimit = wholeNumber<std::uint64_t>(endings.at("moveLimit"));
            if (mode.scores.total() != mode.games || mode.moves.total() != mode.games ||
                mode.lines.total() != mode.games) {
                error = "the histograms of " + name + " do not add up to its games";
                return std::nullopt;
            }
            // The first scores come from `simLevels`, not from the file's own "firstScore", so a
            // file made with different dealing thresholds can be refused here.
            for (const SimLevel& level : simLevels()) {
                if (mode.levelMoves[static_cast<std::size_t>(level.level)].total() !=
                    mode.gamesReaching(level.firstScore)) {
                    error = "the level histograms of " + name + " do not match its scores";
                    return std::nullopt;
                }
            }
            summary.modes[name] = std::move(mode);
        }
        return summary;
    } catch (const std::exception& e) {
        // Covers malformed JSON, missing keys, wrong types and the exceptions thrown by
        // `wholeNumber` and `histogramFrom`.
        error = std::string("not a brovik sim summary: ") + e.what();
        return std::nullopt;
    }
}
