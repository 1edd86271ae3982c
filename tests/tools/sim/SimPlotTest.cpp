#include "tools/brovik/sim/SimPlot.h"

#include "tools/brovik/sim/SimSummary.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The texts of an SVG picture, in order.
std::vector<std::string> textsOf(const std::string& svg) {
    static const std::regex text("<text[^>]*>([^<]*)</text>");
    std::vector<std::string> texts;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), text); it != std::sregex_iterator();
         ++it) {
        texts.push_back((*it)[1].str());
    }
    return texts;
}

// An axis label ("0", "750", "25k", "1.5M") as a number; -1 for any other text.
double labelValue(const std::string& text) {
    static const std::regex number(R"(([0-9.]+)([kM]?))");
    std::smatch m;
    if (!std::regex_match(text, m, number)) {
        return -1;
    }
    const double scale = m[2] == "k" ? 1e3 : m[2] == "M" ? 1e6 : 1.0;
    return std::stod(m[1].str()) * scale;
}

// Scores far past the last level, so that the level lines stand close together, and some
// games that the move limit stopped.
SimSummary summary() {
    SimSummary s;
    s.bot = "greedy";
    s.moveLimit = 400;
    SimModeSummary& mode = s.modes["classic"];
    const std::pair<long long, long long> games[] = {
        {200, 400}, {900, 120}, {40'000, 250}, {100'000, 400}};
    for (const auto& [score, moves] : games) {
        ++mode.games;
        mode.scores.add(score);
        mode.moves.add(moves);
        mode.lines.add(0);
    }
    mode.endedByMoveLimit = 2;
    return s;
}

TEST(SimPlot, LabelsEveryLevelLineFitsTheAxesAndMarksTheMoveLimit) {
    std::ostringstream svg;
    std::string error;
    ASSERT_TRUE(writeSimPlot(summary(), "p.svg", svg, error)) << error;
    const std::vector<std::string> texts = textsOf(svg.str());

    for (const char* label : {"level 1", "level 2", "level 3"}) {
        EXPECT_EQ(std::count(texts.begin(), texts.end(), label), 1) << label;
    }
    double largestTick = 0;
    for (const std::string& text : texts) {
        largestTick = std::max(largestTick, labelValue(text));
    }
    // The score axis ends within a bin of the best score, not at half as much again.
    EXPECT_GE(largestTick, 100'000 * 0.75);
    EXPECT_LE(largestTick, 100'000 * 1.1);
    bool limitMarked = false;
    for (const std::string& text : texts) {
        limitMarked = limitMarked || text.find("2 games stopped at the move limit (400") == 0;
    }
    EXPECT_TRUE(limitMarked);
}

} // namespace
