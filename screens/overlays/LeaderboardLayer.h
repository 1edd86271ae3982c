#pragma once

#include "rules/game/GameMode.h"
#include "screens/common/ModalLayer.h"

#include "engine/base/RefPtr.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/TouchEventType.h"

#include <cstddef>
#include <optional>

namespace eng {
class LabelAtlas;
class Widget;
} // namespace eng

namespace rules {
class Leaderboard;
}

// The desktop's local leaderboards: the ten best games of each mode with their dates, the
// classic table on the left and the bomb table on the right, over whatever opened it (the
// menu, the results). The place a game has just taken shines. Close, a tap outside the
// panel, Escape, Enter or Backspace close it; the key that closes it goes no further.
class LeaderboardLayer : public ModalLayer {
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

    void onEnter() override;
    void onKeyReleased(eng::KeyCode key) override;
    void onTouchEnded(const eng::Touch& touch) override;

    // Closes it: gone on the next frame, so that nothing under it takes the same key.
    void close();
    bool isClosing() const { return closing_; }

    // For tests and the replay: the score and date labels of a row (null if not shown).
    eng::LabelAtlas* scoreLabel(rules::GameMode mode, std::size_t rank) const;
    eng::LabelAtlas* dateLabel(rules::GameMode mode, std::size_t rank) const;

    // Whether a leaderboard is open directly on `node` (or closing there this frame).
    static bool isOpenOn(const eng::Node& node);

private:
    void fillTable(rules::GameMode mode, float columnX);
    void onBtnClose(eng::Widget* sender, eng::TouchEventType type);

    const rules::Leaderboard& board_;
    std::optional<Highlight> highlight_;
    bool closing_ = false;
};
