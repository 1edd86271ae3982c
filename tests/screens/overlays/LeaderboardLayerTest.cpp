// The local leaderboard's rows: what their labels say and that every character of them is
// drawn from its atlas, side by side without overlapping, for the largest score.
#include "screens/overlays/LeaderboardLayer.h"

#include "rules/records/Leaderboard.h"
#include "rules/records/RecordLimits.h"
#include "screens/ScreenFixture.h"

#include "engine/scene/DrawSink.h"
#include "engine/scene/LabelAtlas.h"

#include <algorithm>
#include <string>

namespace {

// Counts the glyph quads a node draws.
class QuadCount final : public eng::DrawSink {
public:
    void drawTriangles(eng::Texture*, std::span<const eng::Vertex> vertices,
                       std::span<const int>) override {
        quads += static_cast<int>(vertices.size() / 4);
    }
    void drawQuad(eng::Texture*, const std::array<eng::Vertex, 4>&) override { ++quads; }
    int quads = 0;
};

int drawnGlyphs(eng::LabelAtlas& label) {
    QuadCount sink;
    label.draw(sink, label.getNodeToWorldTransform(), 255);
    return sink.quads;
}

// The label's extent along x in the panel's units.
std::pair<float, float> span(const eng::LabelAtlas& label) {
    const float width = label.getContentSize().width * label.getScaleX();
    const float left = label.getPositionX() - label.getAnchorPoint().x * width;
    return {left, left + width};
}

} // namespace

class LeaderboardRows : public ScreenFixture {};

TEST_F(LeaderboardRows, DatesAndScoresAreDrawnWholeAndKeepApart) {
    rules::Leaderboard board;
    board.add(rules::GameMode::Classic, rules::kMaxScore, 20261225);
    board.add(rules::GameMode::Classic, 1288700, 20270101);
    board.add(rules::GameMode::Classic, 0, 0);
    board.add(rules::GameMode::Bomb, 999999999, 99991231);
    LeaderboardLayer* layer = show(LeaderboardLayer::create(board, std::nullopt));
    ASSERT_NE(layer->getLayout(), nullptr);

    const struct {
        rules::GameMode mode;
        std::size_t rank;
        const char* score;
        const char* date;
    } rows[] = {
        {rules::GameMode::Classic, 0, "2147483647", "2026.12.25"},
        {rules::GameMode::Classic, 1, "1288700", "2027.01.01"},
        {rules::GameMode::Classic, 2, "0", ""}, // a day not known shows none
        {rules::GameMode::Bomb, 0, "999999999", "9999.12.31"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.score) + " " + row.date);
        eng::LabelAtlas* score = layer->scoreLabel(row.mode, row.rank);
        eng::LabelAtlas* date = layer->dateLabel(row.mode, row.rank);
        ASSERT_NE(score, nullptr);
        ASSERT_NE(date, nullptr);
        EXPECT_EQ(score->getString(), row.score);
        EXPECT_EQ(date->getString(), row.date);
        EXPECT_EQ(drawnGlyphs(*score), static_cast<int>(score->getString().size()));
        EXPECT_EQ(drawnGlyphs(*date), static_cast<int>(date->getString().size()))
            << "every character has its picture in the date atlas";
        if (!date->getString().empty()) {
            EXPECT_LT(span(*score).second, span(*date).first) << "the score ends before the date";
        }
    }
    EXPECT_EQ(layer->scoreLabel(rules::GameMode::Classic, 3), nullptr) << "an empty place";
    // The two tables keep apart too: the classic dates end before the bomb scores begin.
    EXPECT_LT(span(*layer->dateLabel(rules::GameMode::Classic, 0)).second,
              span(*layer->scoreLabel(rules::GameMode::Bomb, 0)).first);
}
