// The fast rules against the game's own, on many random boards, shapes and placements.
#include "rules/BoardFixtures.h"
#include "rules/BombRules.h"
#include "rules/GameOver.h"
#include "rules/LineClear.h"
#include "rules/Placement.h"
#include "rules/ScriptedDraw.h"
#include "rules/bot/Bot.h"
#include "rules/bot/Hint.h"
#include "rules/fast/FastBoard.h"
#include "rules/fast/ShapeMasks.h"
#include "rules/game/Game.h"

#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <random>
#include <set>
#include <vector>

namespace {

using rules::fast::CellMask;

// Pointers into the shared catalogue, ordered by group and then by index within the group.
std::vector<const BrovikPendingTile*> allShapes() {
    std::vector<const BrovikPendingTile*> shapes;
    for (const auto& group : boardtest::catalogue().groups()) {
        for (const BrovikPendingTile& tile : group) {
            shapes.push_back(&tile);
        }
    }
    return shapes;
}

// A board of random density with some bombs on filled cells; nothing marked.
void randomBoard(rules::Board& board, std::mt19937& random) {
    // The density is drawn once per board, so nearly empty and nearly full boards both turn up,
    // not just half-filled ones.
    const double density = std::uniform_real_distribution<double>(0.0, 1.0)(random);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 64; ++i) {
        rules::BoardCell& cell = board.cell(i);
        const bool filled = unit(random) < density;
        // The colour comes first because every colour change disarms the cell. This also removes a
        // bomb left from the previous trial, as the tests reuse one board.
        cell.setMyColor(filled ? static_cast<int>(random() % 12) : -1);
        cell.isFilled = filled;
        cell.isTips = false;
        // About 15 in 100 filled cells become bombs, with a count from 1 to 9.
        if (filled && unit(random) < 0.15) {
            cell.changeToBomb();
            cell.setBombCount(1 + static_cast<int>(random() % 9));
        }
    }
}

// A board that is nearly full in a few lines, so that drops often complete rows and columns.
void nearlyFullLines(rules::Board& board, std::mt19937& random) {
    randomBoard(board, random);
    // The three lines are drawn independently, so one may come up twice and a row may cross a
    // column.
    for (int k = 0; k < 3; ++k) {
        const int line = static_cast<int>(random() % 8);
        const bool row = random() % 2 == 0;
        for (int j = 0; j < 8; ++j) {
            rules::BoardCell& cell = row ? board.cell(line, j) : board.cell(j, line);
            // Each free cell of the line is filled two times out of three, which leaves few gaps
            // or none. Filled cells are skipped, since setting their colour again would disarm
            // their bombs.
            if (!cell.isFilled && random() % 3 != 0) {
                cell.setMyColor(1);
                cell.isFilled = true;
            }
        }
    }
}

TEST(FastRules, ShapeMasksMatchTheCatalogue) {
    // The single block fits everywhere; the 3 x 3 square with its anchor on columns 0..5 of
    // rows 0..5; the bar of four (vertical) on rows 0..4.
    const auto& shapes = boardtest::catalogue().groups();
    // The counts follow from the spans: the 3 x 3 square has 6 rows times 6 columns of anchors,
    // the vertical bar of four 5 rows times 8 columns.
    EXPECT_EQ(rules::fast::shapeMasks(shapes[0][0]).anchorCount, 64);
    EXPECT_EQ(rules::fast::shapeMasks(shapes[8][0]).anchorCount, 36);
    EXPECT_EQ(rules::fast::shapeMasks(shapes[3][0]).anchorCount, 40);
    // Bit row * 8 + col stands for a cell, so each byte is a row and 0x07 its columns 0..2. For
    // the same reason row 7 begins at bit 56 in the next check.
    EXPECT_EQ(rules::fast::shapeMasks(shapes[8][0]).at[0], 0x070707ull);
    // The horizontal bar of four with its anchor on (7, 0): its empty grid rows lie beyond.
    EXPECT_EQ(rules::fast::shapeMasks(shapes[3][1]).at[56], 0x0Full << 56);
    for (const BrovikPendingTile* tile : allShapes()) {
        const auto& masks = rules::fast::shapeMasks(*tile);
        EXPECT_EQ(masks.group, tile->tileGroup);
        EXPECT_EQ(masks.index, tile->tileIndex);
        // Two layouts are kept in step: "at" is indexed by the anchor cell, while "anchors" and
        // "placements" are lists whose first anchorCount entries belong together.
        for (int a = 0; a < masks.anchorCount; ++a) {
            EXPECT_EQ(rules::fast::cellCount(masks.at[masks.anchors[a]]), masks.blockCount);
            EXPECT_EQ(masks.placements[a], masks.at[masks.anchors[a]]);
        }
    }
}

TEST(FastRules, FitTestsAgreeWithTheGameRules) {
    // A fixed seed repeats the same boards in every run, so a trial number from a failure message
    // can be found again.
    std::mt19937 random(20261224);
    rules::PlainBoard plain;
    rules::Board& board = plain.board();
    const auto shapes = allShapes();
    int fits = 0;
    for (int trial = 0; trial < 4000; ++trial) {
        randomBoard(board, random);
        // One mask serves all the fit tests of this board, because they change marks and not
        // filled cells.
        const CellMask filled = rules::fast::FastBoard::fromBoard(board).filled;
        for (const BrovikPendingTile* tile : shapes) {
            const rules::PiecePlacement piece = rules::PiecePlacement::fromShape(tile);
            const auto& masks = rules::fast::shapeMasks(*tile);
            // Any of the 64 cells may come up, including ones where the shape would reach over the
            // edge; the fast test must refuse those as well.
            const int cell = static_cast<int>(random() % 64);
            // Without this, marks from the previous shape would count as taken for the game's
            // test, while the fast mask knows nothing of them.
            rules::resetTipsTiles(board);
            const bool game = rules::matchTileByRowAndCol(board, piece, cell / 8, cell % 8);
            ASSERT_EQ(rules::fast::fits(filled, masks, cell), game)
                << "trial " << trial << " shape " << tile->tileGroup << "/" << tile->tileIndex
                << " cell " << cell;
            fits += game ? 1 : 0;
        }
        // The no-fit test tries all 64 cells: a few shapes a board are enough.
        for (int k = 0; k < 5; ++k) {
            const BrovikPendingTile* tile = shapes[random() % shapes.size()];
            ASSERT_EQ(rules::fast::fitsAnywhere(filled, rules::fast::shapeMasks(*tile)),
                      !rules::noMatchTiles(board, rules::PiecePlacement::fromShape(tile)))
                << "trial " << trial;
        }
        std::vector<rules::PiecePlacement> three;
        std::vector<const rules::fast::ShapeMasks*> threeMasks;
        for (int k = 0; k < 3; ++k) {
            const BrovikPendingTile* tile = shapes[random() % shapes.size()];
            three.push_back(rules::PiecePlacement::fromShape(tile));
            threeMasks.push_back(&rules::fast::shapeMasks(*tile));
        }
        // The addresses are taken only after all three pieces are stored, since a growing vector
        // may move its elements.
        std::vector<const rules::PiecePlacement*> waiting{&three[0], &three[1], &three[2]};
        ASSERT_EQ(rules::fast::anyFits(filled, threeMasks),
                  !rules::checkGameOver(board, waiting).isGameOver);
    }
    // Both answers came up often.
    EXPECT_GT(fits, 4000);
    // With 30 shapes a board this makes 120000 tests. Each answer must come up more than 4000
    // times, so a test that always says yes or always says no could not pass.
    EXPECT_LT(fits, 4000 * 30 - 4000);
}

// Commits, line clears, scores and the bomb step, drop by drop, with the same draws.
TEST(FastRules, DropsAgreeWithTheGameRulesBombsIncluded) {
    std::mt19937 random(7);
    rules::PlainBoard plain;
    rules::Board& board = plain.board();
    const auto shapes = allShapes();
    int clears = 0;
    int explosions = 0;
    int armed = 0;
    for (int trial = 0; trial < 6000; ++trial) {
        nearlyFullLines(board, random);
        const BrovikPendingTile* tile = shapes[random() % shapes.size()];
        const auto& masks = rules::fast::shapeMasks(*tile);
        if (!rules::fast::fitsAnywhere(rules::fast::FastBoard::fromBoard(board).filled, masks)) {
            continue;
        }
        // The anchor is drawn from those that keep the shape on the board, so the check below
        // rejects only collisions with filled cells.
        const int cell = masks.anchors[random() % static_cast<unsigned>(masks.anchorCount)];
        // Taken before the game's drop changes the board, so that both sides start from the same
        // position.
        rules::fast::FastBoard fast = rules::fast::FastBoard::fromBoard(board);
        if (!rules::fast::fits(fast.filled, masks, cell)) {
            continue;
        }
        // Values 0 to 4 cover every place in the cycle of five quiet drops. Each side gets its own
        // counter, since each advances it, and the two are compared at the end.
        int gameQuiet = static_cast<int>(random() % 5);
        int fastQuiet = gameQuiet;
        // One number serves both sides, so they must arm the same cell. The scripted source
        // repeats it if asked again.
        const int draw = static_cast<int>(random() % 100000);

        // The game's rules, in the order of a drop.
        rules::PiecePlacement piece = rules::PiecePlacement::fromShape(tile);
        ASSERT_TRUE(rules::canPlace(board, piece, {cell / 8, cell % 8}));
        rules::commitPlacement(board, piece.color(), true);
        const rules::CrushResult crush = rules::checkToCrush(board);
        // The list is complete before the first cell is cleared. Clearing during the search would
        // break a column that crosses a row already emptied.
        for (int index : crush.crushList) {
            rules::clearCrushedCell(board, index);
        }
        int gameExplosions = 0;
        // Only a drop that clears no line takes the bomb step; after a clear the counts and the
        // quiet counter stay as they are.
        if (crush.crushList.empty()) {
            gameExplosions =
                rules::quietPlacementBombStep(board, gameQuiet, ScriptedDraw({draw}, true), {});
        }

        // Commit already covers the line clear and the countdown of the bombs. Arming is a
        // separate call because it alone needs a random draw.
        const rules::fast::FastDrop drop = rules::fast::commit(fast, masks, cell, true);
        if (drop.quiet) {
            // The result is the armed cell or -1, so the comparison adds 1 only when a bomb was
            // really set.
            armed += rules::fast::quietDropArming(fast, fastQuiet, [&] { return draw; }) >= 0;
        }
        ASSERT_EQ(drop.lines.lineCount, crush.crushLineCount) << "trial " << trial;
        ASSERT_EQ(drop.gain, rules::lineGain(piece.getScore(), crush.crushLineCount));
        // A set, so that a cell listed for both its row and its column would count once, just as
        // it is one bit in the mask.
        const std::set<int> cleared(crush.crushList.begin(), crush.crushList.end());
        for (int i = 0; i < 64; ++i) {
            ASSERT_EQ((drop.lines.cells >> i) & 1, cleared.count(i)) << "trial " << trial;
        }
        ASSERT_EQ(drop.explosions, gameExplosions);
        ASSERT_EQ(fastQuiet, gameQuiet);
        // Compares the whole state after the drop, so a bomb with the wrong count fails here even
        // if the filled cells agree.
        ASSERT_TRUE(fast == rules::fast::FastBoard::fromBoard(board)) << "trial " << trial;
        clears += crush.crushLineCount > 0;
        explosions += gameExplosions > 0;
    }
    // The cases that matter all came up: clears, explosions and armings.
    EXPECT_GT(clears, 150);
    EXPECT_GT(explosions, 50);
    EXPECT_GT(armed, 50);
}

TEST(FastRules, FullLinesFindRowsAndColumnsOnce) {
    rules::PlainBoard plain;
    boardtest::fill(plain.board(), {"#####.##", "#####.##", "#####.##", "########", "#####.##",
                                    "#####.##", "#####.##", "#####.##"});
    // Row 3 and every column but 5.
    CellMask filled = rules::fast::FastBoard::fromBoard(plain.board()).filled;
    const rules::fast::FullLines some = rules::fast::fullLines(filled);
    EXPECT_EQ(some.rows, 0b1000);
    EXPECT_EQ(some.cols, 0b11011111);
    EXPECT_EQ(some.lineCount, 8);
    // Every filled cell lies on row 3 or on one of the seven full columns, so the cells to clear
    // are the whole mask. The eight lines are that row plus those columns.
    EXPECT_EQ(some.cells, filled);
    filled |= rules::fast::colMask(5);
    const rules::fast::FullLines lines = rules::fast::fullLines(filled);
    EXPECT_EQ(lines.rows, 0xFF);
    EXPECT_EQ(lines.cols, 0xFF);
    EXPECT_EQ(lines.lineCount, 16);
    EXPECT_EQ(lines.cells, rules::fast::kFullBoard);
    // Each row and each column on its own, with the cells next to it filled too.
    for (int k = 0; k < 8; ++k) {
        // The extra cell sits in the next line, wrapping from 7 to 0: for k = 2 it is (3, 2). It
        // touches the full line but must not be cleared with it.
        const CellMask row = rules::fast::rowMask(k) | rules::fast::cellBit((k + 1) % 8, k);
        EXPECT_EQ(rules::fast::fullLines(row).rows, 1u << k);
        EXPECT_EQ(rules::fast::fullLines(row).cols, 0u);
        EXPECT_EQ(rules::fast::fullLines(row).cells, rules::fast::rowMask(k));
        const CellMask col = rules::fast::colMask(k) | rules::fast::cellBit(k, (k + 1) % 8);
        EXPECT_EQ(rules::fast::fullLines(col).cols, 1u << k);
        EXPECT_EQ(rules::fast::fullLines(col).rows, 0u);
        EXPECT_EQ(rules::fast::fullLines(col).lineCount, 1);
    }
}

TEST(FastRules, ArmingCountsFilledCellsInRowMajorOrder) {
    rules::fast::FastBoard board;
    // In bit order the filled cells are 3, 17 and 63, which is the order the draw counts in.
    board.filled =
        rules::fast::cellBit(0, 3) | rules::fast::cellBit(2, 1) | rules::fast::cellBit(7, 7);
    EXPECT_EQ(rules::fast::armBomb(board, 4), 2 * 8 + 1); // 4 % 3 = 1: the second filled cell
    EXPECT_EQ(board.bombCount[17], 9);
    rules::fast::FastBoard empty;
    // Four quiet drops are already counted, so this call is the fifth and an arming is due, but
    // there is no filled cell to take it.
    int quiet = 4;
    EXPECT_EQ(rules::fast::quietDropArming(empty, quiet, [] { return 0; }), -1);
    EXPECT_EQ(quiet, 4); // nothing to arm: the next quiet drop tries again
}

} // namespace

namespace {

// Whole games through the game's own drop sequence, the fast rules predicting every drop:
// the board after it (up to the cell the random draw arms), the gain, and whether the game
// goes on.
TEST(FastRules, PredictEveryDropOfWholeGames) {
    int drops = 0;
    int armings = 0;
    // Two modes with six seeds each; a game ends after 300 moves at the latest.
    for (const rules::GameMode mode : {rules::GameMode::Classic, rules::GameMode::Bomb}) {
        for (unsigned seed = 1; seed <= 6; ++seed) {
            SCOPED_TRACE("seed " + std::to_string(seed));
            // Shared so that the copies of the draw held by the catalogue and the game advance one
            // generator. The shift drops the lowest of 32 bits, which keeps the result from 0 to
            // 2^31 - 1, never negative as an int.
            auto random = std::make_shared<std::mt19937>(seed);
            const rules::RandomDraw draw = [random] { return static_cast<int>((*random)() >> 1); };
            PendingTileManager catalogue(draw);
            catalogue.build();
            rules::Game game(mode, catalogue, draw);
            game.restart();
            const bool bomb = mode == rules::GameMode::Bomb;
            const auto bot = rules::bot::makeBot(rules::bot::BotKind::Greedy);
            for (int move = 0; move < 300 && !game.isGameOver(); ++move) {
                // The view, the quiet counter and the score must all be read before dropAndTest,
                // which changes the game they describe.
                const rules::bot::BotView view = rules::bot::viewOf(game);
                const auto choice = bot->chooseMove(view);
                ASSERT_TRUE(choice) << "the game goes on, so some piece fits";
                // A copy, because commit alters the board it is given and the bot's view should
                // stay as it was.
                rules::fast::FastBoard predicted = view.board;
                const int cell = choice->row * 8 + choice->col;
                const rules::fast::FastDrop drop = rules::fast::commit(
                    predicted, *view.pieces[static_cast<std::size_t>(choice->slot)], cell, bomb);
                const int quiet = view.quietMoveCount;
                const int scoreBefore = game.score();

                const rules::DropResult outcome =
                    game.dropAndTest(choice->slot, choice->row, choice->col);
                ASSERT_TRUE(outcome.placed);
                ++drops;
                EXPECT_EQ(outcome.gain, drop.gain);
                EXPECT_EQ(game.score(), scoreBefore + drop.gain);
                EXPECT_EQ(outcome.linesCleared, drop.lines.lineCount);
                EXPECT_EQ(outcome.explosions, drop.explosions);
                rules::fast::FastBoard actual = rules::fast::FastBoard::fromBoard(game.board());
                // The fast side cannot know the random cell, so it is read back from the game. It
                // is due when the counter reaches a multiple of five, for example from 4 to 5, and
                // some cell is still filled.
                if (bomb && drop.quiet && (quiet + 1) % 5 == 0 && predicted.filled != 0) {
                    // The arming drew a cell: one new bomb, or one old bomb back at 9 (or
                    // one already at 9, which shows nothing).
                    rules::fast::CellMask drawn = actual.bombs & ~predicted.bombs;
                    // Visits the bombs known to both boards from the lowest bit up; rest & (rest -
                    // 1) removes the bit just handled, as in 0b1100 to 0b1000. A differing count
                    // gives away an old bomb that was set back.
                    for (rules::fast::CellMask rest = actual.bombs & predicted.bombs; rest != 0;
                         rest &= rest - 1) {
                        const auto i = static_cast<std::size_t>(std::countr_zero(rest));
                        if (actual.bombCount[i] != predicted.bombCount[i]) {
                            drawn |= rules::fast::cellBit(static_cast<int>(i));
                        }
                    }
                    // At most one cell may differ. More would mean that the countdown itself was
                    // predicted wrongly, which the correction below must not hide.
                    ASSERT_LE(rules::fast::cellCount(drawn), 1);
                    if (drawn != 0) {
                        ASSERT_NE(drawn & predicted.filled, 0u);
                        // Only the drawn cell is carried over, so the comparison that follows
                        // still tests every other bomb and count.
                        predicted.bombs |= drawn;
                        predicted.bombCount[static_cast<std::size_t>(std::countr_zero(drawn))] = 9;
                    }
                    ++armings;
                }
                ASSERT_TRUE(actual == predicted) << "move " << move;
                // Reads the pieces that wait after the drop, including a new hand if one was
                // dealt. Only the first pieceCount entries are used; the pointers are copied out
                // before the view goes away.
                const std::vector<const rules::fast::ShapeMasks*> waiting = [&] {
                    const rules::bot::BotView next = rules::bot::viewOf(game);
                    return std::vector<const rules::fast::ShapeMasks*>(
                        next.pieces.begin(), next.pieces.begin() + next.pieceCount);
                }();
                // The end of the game is predicted from the fit of the waiting pieces, which is
                // checked only for drops without an explosion.
                if (outcome.explosions == 0) {
                    EXPECT_EQ(game.isGameOver(), !rules::fast::anyFits(actual.filled, waiting));
                }
            }
        }
    }
    // Out of at most 2 * 6 * 300 = 3600 drops. Games that ended too early, or a bomb mode that
    // never armed, would fail here instead of passing unnoticed.
    EXPECT_GT(drops, 1500);
    EXPECT_GT(armings, 20);
}

} // namespace
