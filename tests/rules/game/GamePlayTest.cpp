#include "rules/BrovikPendingTile.h"
#include "rules/MemoryRecordStore.h"
#include "rules/PendingTileManager.h"
#include "rules/game/Game.h"
#include "rules/records/PlayerRecords.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using rules::Board;
using rules::Game;
using rules::GameMode;
using rules::GameRecords;

// A small generator of its own, so that these games are the same with any C library, and
// that counts how often it was asked.
class CountingDraw {
public:
    explicit CountingDraw(std::uint32_t seed) : state_(std::make_shared<State>(State{seed, 0})) {}
    int operator()() const {
        state_->seed = state_->seed * 1103515245u + 12345u;
        ++state_->calls;
        return static_cast<int>((state_->seed >> 16) & 0x7FFF);
    }
    std::size_t calls() const { return state_->calls; }

private:
    struct State {
        std::uint32_t seed;
        std::size_t calls;
    };
    std::shared_ptr<State> state_;
};

// A deterministic player: the first slot, then the first board cell in row-major order, that
// takes a piece. False when nothing can be dropped (the game is over).
bool greedyDrop(Game& game) {
    for (int slot = 0; slot < static_cast<int>(game.pieces().size()); ++slot) {
        for (int row = 0; row < Board::kSize; ++row) {
            for (int col = 0; col < Board::kSize; ++col) {
                const bool placed = game.dropAndTest(slot, row, col).placed;
                EXPECT_TRUE(game.board().isConsistent());
                if (placed) {
                    return true;
                }
            }
        }
    }
    return false;
}

// Rows top to bottom separated by '/': '.' empty, '*' a bomb, else the colour shown.
std::string boardText(const Board& board) {
    std::string text;
    for (int row = 0; row < Board::kSize; ++row) {
        if (row > 0) {
            text += '/';
        }
        for (int col = 0; col < Board::kSize; ++col) {
            const rules::BoardCell& cell = board.cell(row, col);
            if (!cell.isFilled) {
                text += '.';
            } else if (cell.isBomb) {
                text += '*';
            } else {
                text += static_cast<char>('0' + cell.myColor);
            }
        }
    }
    return text;
}

std::vector<std::pair<int, int>> pieceIdentities(const Game& game) {
    std::vector<std::pair<int, int>> ids;
    for (const rules::PiecePlacement& p : game.pieces()) {
        ids.emplace_back(p.shape ? p.shape->tileGroup : -1, p.shape ? p.shape->tileIndex : -1);
    }
    return ids;
}

int bombCount(const Board& board) {
    int n = 0;
    for (int i = 0; i < Board::kCellCount; ++i) {
        n += board.cell(i).isBomb ? 1 : 0;
    }
    return n;
}

void expectSameBoard(const Board& a, const Board& b) {
    for (int i = 0; i < Board::kCellCount; ++i) {
        SCOPED_TRACE("cell " + std::to_string(i));
        EXPECT_EQ(a.cell(i).isFilled, b.cell(i).isFilled);
        EXPECT_EQ(a.cell(i).isBomb, b.cell(i).isBomb);
        if (a.cell(i).isBomb) {
            EXPECT_EQ(a.cell(i).bombCount, b.cell(i).bombCount);
        } else {
            EXPECT_EQ(a.cell(i).myColor, b.cell(i).myColor);
        }
    }
}

TEST(GamePlayTest, ASavedClassicGameResumesWithTheSameBoardScoreAndPieces) {
    CountingDraw deal(7);
    PendingTileManager catalogue(deal);
    catalogue.build();
    Game game(GameMode::Classic, catalogue, CountingDraw(8));
    game.restart();
    for (int move = 0; move < 12; ++move) {
        ASSERT_TRUE(greedyDrop(game)) << "move " << move;
    }
    ASSERT_GT(game.score(), 0);

    GameRecords records;
    MemoryRecordStore store;
    game.save(records, store);
    EXPECT_EQ(store.flushes, 1);

    GameRecords relaunched;
    relaunched.loadData(store);
    Game resumed(GameMode::Classic, catalogue, CountingDraw(9));
    const std::size_t dealsBefore = deal.calls();
    ASSERT_TRUE(resumed.resume(relaunched));
    (void)resumed.checkGameOver();        // a resumed game is tested at once
    EXPECT_EQ(deal.calls(), dealsBefore); // every piece was found in the catalogue
    EXPECT_EQ(boardText(resumed.board()), boardText(game.board()));
    expectSameBoard(resumed.board(), game.board());
    EXPECT_EQ(resumed.score(), game.score());
    EXPECT_EQ(pieceIdentities(resumed), pieceIdentities(game));
    EXPECT_FALSE(resumed.isGameOver());
    EXPECT_TRUE(resumed.board().isConsistent());
}

TEST(GamePlayTest, ASavedBombGameResumesWithItsBombsCountsAndQuietCounter) {
    CountingDraw deal(11);
    PendingTileManager catalogue(deal);
    catalogue.build();
    Game game(GameMode::Bomb, catalogue, CountingDraw(12));
    game.restart();
    for (int move = 0; move < 60; ++move) {
        if (bombCount(game.board()) > 0 && game.quietMoveCount() > 0) {
            break;
        }
        ASSERT_TRUE(greedyDrop(game)) << "move " << move;
    }
    ASSERT_GT(bombCount(game.board()), 0);
    ASSERT_GT(game.quietMoveCount(), 0);
    ASSERT_FALSE(game.isGameOver());

    GameRecords records;
    MemoryRecordStore store;
    game.save(records, store);
    GameRecords relaunched;
    relaunched.loadData(store);
    EXPECT_FALSE(relaunched.validMatrixData()); // the classic record is not touched

    Game resumed(GameMode::Bomb, catalogue, CountingDraw(13));
    const std::size_t dealsBefore = deal.calls();
    ASSERT_TRUE(resumed.resume(relaunched));
    (void)resumed.checkGameOver(); // a resumed game is tested at once
    EXPECT_EQ(deal.calls(), dealsBefore);
    EXPECT_EQ(boardText(resumed.board()), boardText(game.board()));
    expectSameBoard(resumed.board(), game.board());
    EXPECT_EQ(resumed.score(), game.score());
    EXPECT_EQ(resumed.quietMoveCount(), game.quietMoveCount());
    EXPECT_EQ(pieceIdentities(resumed), pieceIdentities(game));
    EXPECT_FALSE(resumed.isGameOver());
}

TEST(GamePlayTest, ResumeWithoutASavedGameChangesNothing) {
    for (const GameMode mode : {GameMode::Classic, GameMode::Bomb}) {
        CountingDraw deal(3);
        PendingTileManager catalogue(deal);
        catalogue.build();
        Game game(mode, catalogue, CountingDraw(4));
        game.restart();
        ASSERT_TRUE(greedyDrop(game));
        const std::string board = boardText(game.board());
        const auto pieces = pieceIdentities(game);
        const int score = game.score();

        const GameRecords empty;
        EXPECT_FALSE(game.resume(empty));
        EXPECT_EQ(boardText(game.board()), board);
        EXPECT_EQ(pieceIdentities(game), pieces);
        EXPECT_EQ(game.score(), score);
    }
}

#if defined(__GLIBC__)
struct GoldenGame {
    unsigned seed;
    GameMode mode;
    int drops;
    int score;
    int quietMoveCount;
    bool gameOver;
    const char* board;
};

// Pins the seeded deal sequence of glibc's rand(): a greedy player (first slot, first cell in
// row-major order that takes the piece) plays up to 200 drops from std::srand(seed) with the
// default draws. Any change to the dealing order, the draws taken, the bomb arming or the
// scoring shows up here. The numbers were taken from a run of this code on x86-64; the cross
// builds (scripts/test-cross) check that 64- and 32-bit ARM play the same games.
TEST(GamePlayTest, SeededGreedyGamesArePinned) {
    const GoldenGame games[] = {
        {2026, GameMode::Classic, 46, 3340, 0, true,
         "111111../3..66566/2224..../...444../.5244443/..84444./..8444.3/..8....."},
        {2026, GameMode::Bomb, 29, 2090, 4, true,
         "0......./.266344./.2663366/.....3../*88433.3/......../*8866.66/........"},
        {7, GameMode::Classic, 40, 2560, 0, true,
         "3333..../.63.3331/333..777/663.44../..888222/..8884../.5888444/3...4..."},
        {7, GameMode::Bomb, 33, 1980, 4, true,
         "*220354./664.3444/222...../7*7838.3/.5.8.866/777...66/..7...../..7....."},
        {123456789, GameMode::Classic, 43, 3080, 0, true,
         "011.155./33331.../888..55./74.88855/.4443443/..777..3/667...43/667.3663"},
        {123456789, GameMode::Bomb, 23, 1120, 4, true,
         "5556600./51.66555/.11..55./77*.33.5/.57.3366/557..*66/3333..../........"},
    };
    for (const GoldenGame& golden : games) {
        SCOPED_TRACE(std::string(golden.mode == GameMode::Classic ? "classic" : "bomb") +
                     " from seed " + std::to_string(golden.seed));
        std::srand(golden.seed);
        PendingTileManager catalogue;
        catalogue.build();
        Game game(golden.mode, catalogue);
        game.restart();
        int drops = 0;
        while (drops < 200 && greedyDrop(game)) {
            ++drops;
        }
        EXPECT_EQ(drops, golden.drops);
        EXPECT_EQ(game.score(), golden.score);
        EXPECT_EQ(game.quietMoveCount(), golden.quietMoveCount);
        EXPECT_EQ(game.isGameOver(), golden.gameOver);
        EXPECT_EQ(boardText(game.board()), golden.board);
    }
}
#endif

} // namespace
