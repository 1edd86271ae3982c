/*
 * Puts the Greedy and the Search bot before the same small positions and checks the board features
 * on boards that can be counted by hand. A position starts as rows of text, becomes a board and
 * then a BotView, which is what chooseMove works from. The move it returns names a slot in the
 * piece list and the row and column of the anchor. Where several moves would be right, the test
 * replays the chosen one and checks its effect.
 */
#include "rules/bot/Bot.h"

#include "rules/BoardFixtures.h"
#include "rules/PiecePlacement.h"
#include "rules/Placement.h"
#include "rules/bot/BoardEvaluation.h"
#include "rules/fast/ShapeMasks.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using rules::bot::BotKind;
using rules::bot::BotMove;
using rules::bot::BotView;

// Returns the address of the catalogue's own entry, not a copy. Group and index must exist, as
// nothing here tests them.
const BrovikPendingTile* tile(int group, int index) {
    return &boardtest::catalogue()
                .groups()[static_cast<std::size_t>(group)][static_cast<std::size_t>(index)];
}

BotView viewOf(const std::vector<std::string>& rows, std::vector<const BrovikPendingTile*> pieces,
               bool bomb = false, int quiet = 0) {
    // This board is gone when the function returns, so the view has to carry its own copy of the
    // position.
    rules::PlainBoard plain;
    boardtest::fill(plain.board(), rows);
    return BotView::of(plain.board(), pieces, bomb, quiet);
}

class BothBots : public testing::TestWithParam<BotKind> {};

TEST_P(BothBots, CompletesTheLineThatIsThere) {
    // Row 7 lacks one cell; the single block there clears it (the last piece of a plan).
    const BotView view = viewOf({"........", "........", "........", "........", "........",
                                 "........", "........", "###.####"},
                                {tile(0, 0)});
    const auto move = rules::bot::makeBot(GetParam())->chooseMove(view);
    ASSERT_TRUE(move);
    // Slot 0, row 7, column 3. The piece has one block, so the anchor is the cell it fills.
    EXPECT_EQ(*move, (BotMove{0, 7, 3}));
}

TEST_P(BothBots, NoMoveWhenNothingFits) {
    const BotView view = viewOf({"########", "#.######", "########", "###.####", "########",
                                 "######.#", "########", "####.###"},
                                {tile(6, 0), tile(8, 0), tile(1, 0)});
    // The four free cells (1, 1), (3, 3), (5, 6) and (7, 4) do not touch, and each piece needs at
    // least two neighbouring ones. The answer is an empty optional, not a move with invalid
    // numbers.
    EXPECT_FALSE(rules::bot::makeBot(GetParam())->chooseMove(view));
}

TEST_P(BothBots, ClearsTheBombAboutToGoOff) {
    // A bomb at 1 in row 0: a quiet drop sets it off; the bar of two or the square completes
    // row 0 and takes the bomb with it.
    rules::PlainBoard plain;
    boardtest::fill(plain.board(), {"######..", "........", "........", "........", "........",
                                    "........", "........", "........"});
    plain.board().cell(0, 2).changeToBomb();
    plain.board().cell(0, 2).setBombCount(1);
    // Row 0 lacks columns 6 and 7, so the single block in slot 0 cannot complete it; slots 1 and 2
    // can, with the anchor on (0, 6).
    const std::vector<const BrovikPendingTile*> pieces{tile(0, 0), tile(6, 0), tile(1, 0)};
    const BotView view = BotView::of(plain.board(), pieces, true, 0);
    const auto move = rules::bot::makeBot(GetParam())->chooseMove(view);
    ASSERT_TRUE(move);
    // The move is replayed on a copy with the bomb rules on. Either rescuing piece passes, because
    // only the outcome is checked: a line was cleared, nothing went off and no bomb is left.
    rules::fast::FastBoard after = view.board;
    const rules::fast::FastDrop drop = rules::fast::commit(
        after, *view.pieces[static_cast<std::size_t>(move->slot)], move->row * 8 + move->col, true);
    EXPECT_FALSE(drop.quiet);
    EXPECT_EQ(drop.explosions, 0);
    EXPECT_EQ(after.bombs, 0u);
}

TEST_P(BothBots, SameViewSameMove) {
    const BotView view = viewOf({"#.#.#.#.", ".#.#.#.#", "........", "##....##", "........",
                                 "...##...", "........", "#......#"},
                                {tile(7, 2), tile(4, 1), tile(10, 3)});
    // One bot answers all the calls, so anything it carried over from an earlier search would show
    // as a different move.
    const auto bot = rules::bot::makeBot(GetParam());
    const auto first = bot->chooseMove(view);
    ASSERT_TRUE(first);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(bot->chooseMove(view), first);
    }
    // The move fits by the game's own test.
    rules::PlainBoard plain;
    boardtest::fill(plain.board(), {"#.#.#.#.", ".#.#.#.#", "........", "##....##", "........",
                                    "...##...", "........", "#......#"});
    // The list repeats the pieces in the order given to the view; otherwise the slot would pick
    // another shape.
    const BrovikPendingTile* chosen =
        std::vector<const BrovikPendingTile*>{tile(7, 2), tile(4, 1), tile(10, 3)}[first->slot];
    EXPECT_TRUE(rules::matchTileByRowAndCol(plain.board(), rules::PiecePlacement::fromShape(chosen),
                                            first->row, first->col));
}

INSTANTIATE_TEST_SUITE_P(Bots, BothBots, testing::Values(BotKind::Greedy, BotKind::Search),
                         [](const auto& param) {
                             // The name becomes part of the test name, so it must be unique and
                             // made of letters, digits or underscores.
                             return std::string(rules::bot::botName(param.param));
                         });

TEST(BoardEvaluation, FeaturesOfAKnownBoard) {
    const BotView view = viewOf({"#.#.....", "###.....", "........", "........", "........",
                                 "........", "........", "........"},
                                {});
    const rules::bot::BoardFeatures f = rules::bot::boardFeatures(view.board);
    EXPECT_EQ(f.filled, 5);
    EXPECT_EQ(f.holes, 1); // (0, 1): filled left, right and below, the edge above
    EXPECT_TRUE(f.squareFits);
    EXPECT_EQ(f.barDirections, 2);
    // The only free cell is (4, 7). It counts as a hole although its right side is the edge of the
    // board, and that edge adds no transition: only the filled neighbours on the left, above and
    // below do.
    const BotView full = viewOf({"########", "########", "########", "########", "#######.",
                                 "########", "########", "########"},
                                {});
    const rules::bot::BoardFeatures g = rules::bot::boardFeatures(full.board);
    EXPECT_EQ(g.holes, 1);
    EXPECT_FALSE(g.squareFits);
    EXPECT_EQ(g.barDirections, 0);
    EXPECT_EQ(g.transitions, 3); // left and below it, and above
}

} // namespace
