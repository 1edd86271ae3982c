/*
 * Draws both score tables once the panel has loaded, each from the same row routine with a
 * different centre. Every row label gets a tag computed from mode, rank and kind, and the lookup
 * methods later find the label by computing the same tag again. Ranks count from 0 throughout the
 * code and from 1 on the screen. The layer reads the board through a reference.
 */
#include "screens/overlays/LeaderboardLayer.h"

#include "rules/records/Leaderboard.h"
#include "screens/common/FitLabel.h"
#include "util/BrovikStringConverter.h"

#include "engine/scene/LabelAtlas.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/Widget.h"

#include <cstdio>
#include <string>

namespace {

// Inside the panel (680 x 940, y up): the two tables' centres, the first row and the pitch.
constexpr float kColumnX = 180.0f;
// The bomb table mirrors the classic one about the middle of the panel: its centre is at 680 - 180
// = 500.
constexpr float kPanelWidth = 680.0f;
constexpr float kFirstRowY = 735.0f;
// Rows go downwards because y points up: rank 0 is at 735, rank 2 at 735 - 2 * 57 = 621.
constexpr float kRowPitch = 57.0f;
// Inside a table, from its centre: the rank (right-aligned), the score (left-aligned, at most
// kScoreWidth) and the date (right-aligned, at most kDateWidth), each apart by kGap.
constexpr float kRankRight = -116.0f;
constexpr float kScoreX = -104.0f;
constexpr float kScoreWidth = 126.0f;
constexpr float kDateRight = 152.0f;
constexpr float kDateWidth = 120.0f;
constexpr float kGap = 10.0f;
// The rank ends at -116, and with the gap at -106, just left of the score at -104.
static_assert(kRankRight + kGap <= kScoreX);
// There is no slack here: the score side ends at -104 + 126 + 10 = 32 and the date begins at 152 -
// 120 = 32. Widening either column or the gap alone stops the build.
static_assert(kScoreX + kScoreWidth + kGap <= kDateRight - kDateWidth);
constexpr float kRankScale = 0.75f;
constexpr float kHighlightWidth = 320.0f;
// Lower than the row pitch of 57, so the glow stays clear of the rows above and below.
constexpr float kHighlightHeight = 50.0f;
const eng::Color4B kHighlight{255, 208, 64, 110};

// Tags of the rows' labels: mode * 100 + rank * 2 (+ 1 for the date).
int labelTag(rules::GameMode mode, std::size_t rank, bool date) {
    // Rank 3 gives 106 for the score and 107 for the date in the classic table, 1006 and 1007 in
    // the bomb table. The steps of two keep score and date apart.
    return (mode == rules::GameMode::Bomb ? 1000 : 100) + static_cast<int>(rank) * 2 +
           (date ? 1 : 0);
}

// "2026.12.25": the date atlas holds "." and "/" before the digits.
std::string dateText(std::int32_t date) {
    if (date <= 0) {
        return "";
    }
    char text[16];
    // The date is one packed number: 20261225 / 10000 is 2026, 20261225 / 100 % 100 is 12 and
    // 20261225 % 100 is 25. Even the largest 32-bit value makes 12 characters, which fit the
    // buffer with their terminator.
    std::snprintf(text, sizeof text, "%04d.%02d.%02d", static_cast<int>(date / 10000),
                  static_cast<int>(date / 100 % 100), static_cast<int>(date % 100));
    return text;
}

} // namespace

// The layer keeps a reference to the board, not a copy, so the board must outlive the layer.
eng::RefPtr<LeaderboardLayer> LeaderboardLayer::create(const rules::Leaderboard& board,
                                                       std::optional<Highlight> highlight) {
    return eng::makeRef<LeaderboardLayer>(board, highlight);
}

LeaderboardLayer::LeaderboardLayer(const rules::Leaderboard& board,
                                   std::optional<Highlight> highlight)
    : ClosablePanel("leaderboard.ExportJson"), board_(board), highlight_(highlight) {}

LeaderboardLayer::~LeaderboardLayer() = default;

void LeaderboardLayer::onPanelLoaded() {
    fillTable(rules::GameMode::Classic, kColumnX);
    fillTable(rules::GameMode::Bomb, kPanelWidth - kColumnX);
}

void LeaderboardLayer::fillTable(rules::GameMode mode, float columnX) {
    const auto& entries = board_.entries(mode);
    // Runs over all places rather than over the entries, so that a table with few games still
    // shows every rank number.
    for (std::size_t rank = 0; rank < rules::Leaderboard::kPlaces; ++rank) {
        const float y = kFirstRowY - kRowPitch * static_cast<float>(rank);
        if (highlight_ && highlight_->mode == mode && highlight_->rank == rank) {
            auto glow = eng::LayerColor::create(kHighlight, kHighlightWidth, kHighlightHeight);
            // Placed by its lower left corner, hence the half sizes; z-order 1 keeps it beneath
            // the labels at 2.
            glow->setPosition(columnX - kHighlightWidth * 0.5f, y - kHighlightHeight * 0.5f);
            layout->addChild(std::move(glow), 1);
        }
        auto number =
            eng::LabelAtlas::create(std::to_string(rank + 1), "digits_best_26x32.png", 26, 32, '0');
        number->setAnchorPoint({1.0f, 0.5f});
        number->setPosition(columnX + kRankRight, y);
        number->setScale(kRankScale);
        layout->addChild(std::move(number), 2);
        // A place nobody has taken gets no score or date label, so the lookups below return null
        // for it.
        if (rank >= entries.size()) {
            continue;
        }
        auto score =
            eng::LabelAtlas::create(BrovikStringConverter::toString(entries[rank].score, 0, ' ', 0),
                                    "shuzi_28034.png", 28, 34, '0');
        score->setAnchorPoint({0.0f, 0.5f});
        score->setPosition(columnX + kScoreX, y);
        fitLabelWidth(*score, 1.0f, kScoreWidth);
        score->setTag(labelTag(mode, rank, false));
        layout->addChild(std::move(score), 2);
        auto date = eng::LabelAtlas::create(dateText(entries[rank].date), "digits_date_14x22.png",
                                            14, 22, '.');
        date->setAnchorPoint({1.0f, 0.5f});
        date->setPosition(columnX + kDateRight, y);
        fitLabelWidth(*date, 1.0f, kDateWidth);
        date->setTag(labelTag(mode, rank, true));
        layout->addChild(std::move(date), 2);
    }
}

eng::LabelAtlas* LeaderboardLayer::scoreLabel(rules::GameMode mode, std::size_t rank) const {
    // Null before the panel has loaded as well as for an untaken place. The label belongs to the
    // panel, so the pointer must not be kept beyond it.
    return layout != nullptr
               ? dynamic_cast<eng::LabelAtlas*>(layout->getChildByTag(labelTag(mode, rank, false)))
               : nullptr;
}

eng::LabelAtlas* LeaderboardLayer::dateLabel(rules::GameMode mode, std::size_t rank) const {
    return layout != nullptr
               ? dynamic_cast<eng::LabelAtlas*>(layout->getChildByTag(labelTag(mode, rank, true)))
               : nullptr;
}

bool LeaderboardLayer::isOpenOn(const eng::Node& node) {
    // Looks at direct children only; a leaderboard deeper in the tree does not count.
    for (const auto& child : node.getChildren()) {
        // One closing is still there until the next frame: the key that closed it is not
        // the opener's.
        if (dynamic_cast<const LeaderboardLayer*>(child.get()) != nullptr) {
            return true;
        }
    }
    return false;
}
