#pragma once

#include "rules/game/GameMode.h"
#include "screens/common/ClosablePanel.h"

#include "engine/base/RefPtr.h"

#include <cstddef>
#include <optional>

namespace eng {
class LabelAtlas;
} // namespace eng

namespace rules {
class Leaderboard;
}

// The desktop's local leaderboards: the ten best games of each mode with their dates, the
// classic table on the left and the bomb table on the right, over whatever opened it (the
// menu, the results). The place a game has just taken shines. It closes as any such panel
// does (Close, a tap outside the panel, Escape, Enter, Space or Backspace).
class LeaderboardLayer : public ClosablePanel {
public:
    static constexpr int kZ = 500;
    // The row of the game just finished, if it took a place.
    struct Highlight {
        rules::GameMode mode;
        std::size_t rank;
    };

    static eng::RefPtr<LeaderboardLayer> create(const rules::Leaderboard& board,
                                                std::optional<Highlight> highlight);
    LeaderboardLayer(const rules::Leaderboard& board, std::optional<Highlight> highlight);
    ~LeaderboardLayer() override;

    // For tests and the replay: the score and date labels of a row (null if not shown).
    eng::LabelAtlas* scoreLabel(rules::GameMode mode, std::size_t rank) const;
    eng::LabelAtlas* dateLabel(rules::GameMode mode, std::size_t rank) const;

    // Whether a leaderboard is open directly on `node` (or closing there this frame).
    static bool isOpenOn(const eng::Node& node);

protected:
    void onPanelLoaded() override;

private:
    void fillTable(rules::GameMode mode, float columnX);

    const rules::Leaderboard& board_;
    std::optional<Highlight> highlight_;
};
