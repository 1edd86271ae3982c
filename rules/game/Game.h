#pragma once

#include "rules/Board.h"
#include "rules/BoardGeometry.h"
#include "rules/PiecePlacement.h"
#include "rules/RandomDraw.h"
#include "rules/game/DropResult.h"
#include "rules/game/GameEvent.h"
#include "rules/game/GameMode.h"
#include "rules/game/GameTimeline.h"
#include "rules/game/GameTiming.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class PendingTileManager;

namespace rules {

class GameRecords;
class RecordStore;

// Where a game is in its life. It starts Playing (pieces drop); it is Lost once no piece
// fits or a bomb goes off (locked, its game over scheduled); Over once the game-over
// sequence has run. Left, from any phase, when the player leaves it (restart, home, the
// screen going): nothing happens to it any more. A restart or a resume plays again.
enum class GamePhase { Playing, Lost, Over, Left };

// Where a game keeps its saved state: the records in memory and the store behind them.
struct RecordLink {
    RecordLink() = default;
    RecordLink(GameRecords* r, RecordStore* s, bool leaderboard = false,
               std::function<std::int32_t()> date = {})
        : records(r), store(s), keepsLeaderboard(leaderboard), today(std::move(date)) {}

    GameRecords* records = nullptr;
    RecordStore* store = nullptr;
    // The desktop's local leaderboard: each finished game takes its place in the records'
    // table, written in the game over's one commit. Off on the phone.
    bool keepsLeaderboard = false;
    // Today as year * 10000 + month * 100 + day, for the leaderboard; empty: 0.
    std::function<std::int32_t()> today;
    explicit operator bool() const { return records != nullptr && store != nullptr; }
};

// One game, from its deal to its end: the board, the three waiting pieces, the score, the
// bomb state, its saved record and its own timeline (the game-over test after each drop, the
// wait before the game over, the ad and the overlay after it). A screen shows it and feeds it
// touches and frame time; tools, benchmarks and bots play it without a screen.
//
// A game ends at most once. Once left (restart, home, the screen going away) it does
// nothing more: its timers are gone with it.
//
// Its timings are those of rules/game/GameTiming.h.
class Game {
public:
    // Shapes come from the catalogue (its own draw); bombs are armed with bombDraw. Without a
    // record link nothing is saved.
    Game(GameMode mode, PendingTileManager& catalogue, RandomDraw bombDraw = cRandDraw,
         RecordLink link = {});
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // A new game: empty board, score 0, three pieces dealt left to right; the mode's saved
    // game is discarded (one store write). Forgets everything scheduled.
    void restart();
    // Whether the mode's record holds a game to resume.
    bool hasSavedGame() const;
    // Resumes the mode's saved game; false (nothing changed) when it holds none. The caller
    // runs checkGameOver() next, as a resumed game is tested at once.
    bool resume();
    bool resume(const GameRecords& records);

    // The hover test while the piece of a slot is dragged with its anchor block over a board
    // cell: skipped while the cell equals lastHoverCell; on a fit the covered cells are
    // marked (isTips) and show the piece's colour.
    bool matchTiles(int slot, RowCol cell, RowCol& lastHoverCell);
    // The same test without the skip.
    bool canPlace(int slot, RowCol cell);
    // Clears every mark.
    void resetTipsTiles();

    // The drop sequence: fit test, commit, line check and gain, bomb step, the replacement
    // dealt, the game saved, the game-over test scheduled. The cell may lie off the board.
    // Nothing happens while the game is locked or after it was left.
    DropResult drop(int slot, int row, int col);
    // The drop, then its game-over test at once instead of after its delay, as a player who
    // waits after every drop sees it: how tools, benchmarks and bots play a game.
    DropResult dropAndTest(int slot, int row, int col);

    // Lets time pass on the game's timeline and returns what it did, in order.
    std::vector<GameEvent> advance(double dt);
    // The game-over test now. Nothing (no event) once the game is ending.
    std::optional<GameEvent> checkGameOver();
    // The game-over sequence now (normally 1.0 s after a test that found no fit). At most
    // once per game.
    std::optional<GameEvent> showGameOver();
    // Runs every pending game-over test at once, as a player who waits would see them.
    void runPendingTests();

    // The player leaves the game (restart, home, the screen goes). A game already lost but
    // whose game over has not yet run keeps its saved game and still counts toward the best
    // score. Everything scheduled is dropped.
    void leave();

    // Writes the game into the mode's record and stores all records.
    void saveMatrixData();
    void save(GameRecords& records, RecordStore& store) const;

    GameMode mode() const { return mode_; }
    Board& board() { return plain_.board(); }
    const Board& board() const { return plain_.board(); }
    const std::vector<PiecePlacement>& pieces() const { return pieces_; }
    // Whether each waiting piece fit nowhere at the last game-over test.
    const std::vector<bool>& dimmed() const { return dimmed_; }
    int score() const { return score_; }
    int quietMoveCount() const { return quietMoveCount_; }
    // The lock: no piece fits, a bomb went off, the game is over, or it was left.
    bool isGameOver() const { return phase_ != GamePhase::Playing; }
    // The game is lost and its game over is scheduled or has run.
    bool isEnding() const { return phase_ == GamePhase::Lost || phase_ == GamePhase::Over; }
    // The game-over sequence has run.
    bool hasEnded() const { return phase_ == GamePhase::Over; }
    bool hasLeft() const { return phase_ == GamePhase::Left; }
    // How the game was lost: no waiting piece fits, or a bomb went off. None while playing.
    enum class EndCause { None, NoRoom, Explosion };
    EndCause endCause() const { return endCause_; }
    // After the game over: whether the score beat the mode's best score before it.
    bool newBest() const { return newBest_; }
    // After the game over: the mode's best score as it was before this game.
    int bestBefore() const { return bestBefore_; }
    // After the game over, on the desktop: the game's place in the local leaderboard, from 0,
    // or nothing when it is not among the ten best.
    std::optional<std::size_t> leaderboardRank() const { return leaderboardRank_; }
    bool hasPendingTimers() const { return !timeline_.empty(); }

private:
    const BrovikPendingTile* dealShape();
    void clearBoard();
    std::optional<GameEvent> handle(GameTimer timer);
    // Back to play with the pieces dealt: nothing dimmed, nothing scheduled.
    void startPlaying();
    // The game is lost: the game-over sequence follows after `delay`.
    void startEnding(double delay);
    void bombStep(DropResult& result);
    bool raiseBestScore();
    void discardSavedGame();
    // The lost game's place on the desktop's leaderboard (its rank, if among the ten best),
    // written with the commit that follows. A game counted when it was left keeps the place
    // it took then. With `stillSaved`, its saved game stays to be ended later, so it is marked
    // as counted.
    std::optional<std::size_t> placeOnLeaderboard(bool stillSaved);

    GameMode mode_;
    PendingTileManager& catalogue_;
    RandomDraw bombDraw_;
    RecordLink link_;
    PlainBoard plain_;
    std::vector<PiecePlacement> pieces_;
    std::vector<bool> dimmed_;
    GameTimeline timeline_;
    int score_ = 0;
    int quietMoveCount_ = 0;
    GamePhase phase_ = GamePhase::Playing;
    EndCause endCause_ = EndCause::None;
    bool newBest_ = false;
    // Whether a piece has been dropped since the game was started or resumed.
    bool dropped_ = false;
    int bestBefore_ = 0;
    std::optional<std::size_t> leaderboardRank_;
};

} // namespace rules
