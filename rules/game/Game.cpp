/*
 * Runs one game from its start or resumption until it is over or left. A drop changes board,
 * pieces and score at once and schedules a game-over test; advance fires the due timers, and
 * handle turns them into events while the phase goes from Playing to Lost to Over. An explosion
 * makes the game Lost within the drop itself. With a record link, drops save the game, and
 * restarting, leaving and the game over bring the best score, leaderboard and saved game up to
 * date; without one, nothing is stored by these steps.
 */
#include "rules/game/Game.h"

#include "rules/BombRules.h"
#include "rules/BrovikPendingTile.h"
#include "rules/GameOver.h"
#include "rules/LineClear.h"
#include "rules/PendingTileManager.h"
#include "rules/Placement.h"
#include "rules/records/PlayerRecords.h"
#include "rules/records/RecordLimits.h"
#include "rules/records/SavedGame.h"

#include <algorithm>
#include <cassert>

namespace rules {

Game::Game(GameMode mode, PendingTileManager& catalogue, RandomDraw bombDraw, RecordLink link)
    : mode_(mode), catalogue_(catalogue), bombDraw_(std::move(bombDraw)), link_(link) {}

Game::~Game() = default;

// Deals by the current score, so the moment of the call matters: restart sets the score to 0
// first, and drop calls this before it adds the gain.
const BrovikPendingTile* Game::dealShape() {
    return mode_ == GameMode::Bomb ? catalogue_.randBombTiles(score_)
                                   : catalogue_.randTiles(score_);
}

void Game::clearBoard() {
    for (int i = 0; i < Board::kCellCount; ++i) {
        BoardCell& cell = board().cell(i);
        cell.setMyColor(BoardCell::kEmptyColor);
        cell.isFilled = false;
        cell.isTips = false;
        cell.bombCount = 0;
    }
}

// Start -------------------------------------------------------------------------------------

void Game::restart() {
    // A lost game restarted before its game over counts all the same (the best, the
    // leaderboard), in the same commit that discards it.
    if (link_ && phase_ == GamePhase::Lost) {
        // Comes before the resets below, as the score is still needed here. The raised best is
        // changed in memory and stored by discardSavedGame.
        raiseBestScore();
        if (link_.keepsLeaderboard) {
            placeOnLeaderboard(false);
        }
    } else if (link_ && link_.keepsLeaderboard && link_.records->leaderboard.counted(mode_)) {
        // The saved game that was counted goes without a game over.
        link_.records->leaderboard.markCounted(mode_, std::nullopt);
        link_.records->leaderboard.write(*link_.store);
    }
    quietMoveCount_ = 0;
    discardSavedGame();
    clearBoard();
    score_ = 0;
    pieces_.clear();
    for (int slot = 0; slot < 3; ++slot) {
        pieces_.push_back(PiecePlacement::fromShape(dealShape()));
    }
    startPlaying();
}

// Shared by restart and resume, and called once pieces_ is filled, since dimmed_ gets one flag per
// piece. Clearing the timeline keeps a test or game over of the previous game from firing in this
// one.
void Game::startPlaying() {
    dimmed_.assign(pieces_.size(), false);
    timeline_.clear();
    phase_ = GamePhase::Playing;
    endCause_ = EndCause::None;
    newBest_ = false;
    dropped_ = false;
    leaderboardRank_.reset();
}

bool Game::hasSavedGame() const {
    if (!link_) {
        return false;
    }
    return mode_ == GameMode::Bomb ? link_.records->validBombMatrixData()
                                   : link_.records->validMatrixData();
}

bool Game::resume() {
    return link_ && resume(*link_.records);
}

// The record is checked before anything is changed, so a false result leaves the current board,
// pieces and score as they were.
bool Game::resume(const GameRecords& records) {
    WaitingShapes shapes{};
    if (mode_ == GameMode::Classic) {
        if (!records.validMatrixData()) {
            return false;
        }
        // Set before the pieces are restored, because that call takes the score.
        score_ = clampScore(records.playerMatrixData.score());
        restoreClassicBoard(records.playerMatrixData, board());
        shapes = restoreClassicPieces(records.playerMatrixData, catalogue_, score_);
    } else {
        if (!records.validBombMatrixData()) {
            return false;
        }
        score_ = clampScore(records.playerBombMatrixData.score());
        restoreBombBoard(records.playerBombMatrixData, board());
        quietMoveCount_ = clampQuietMoveCount(records.playerBombMatrixData.quietMoveCount());
        shapes = restoreBombPieces(records.playerBombMatrixData, catalogue_, score_);
    }
    pieces_.clear();
    for (const BrovikPendingTile* shape : shapes) {
        pieces_.push_back(PiecePlacement::fromShape(shape));
    }
    startPlaying();
    if (mode_ == GameMode::Bomb && hasExplodedBomb(board())) {
        // The game ended when that bomb went off (it was left before its game over ran):
        // it ends now, and nothing is played on it.
        endCause_ = EndCause::Explosion;
        // Must follow startPlaying, which clears the timeline and sets the phase to Playing. The
        // delay is 0 instead of the shake time that bombStep uses.
        startEnding(0.0);
    }
    return true;
}

// Placement ---------------------------------------------------------------------------------

bool Game::matchTiles(int slot, RowCol cell, RowCol& lastHoverCell) {
    if (slot < 0 || slot >= static_cast<int>(pieces_.size())) {
        return false;
    }
    return rules::matchTiles(board(), pieces_[static_cast<std::size_t>(slot)], cell, lastHoverCell);
}

bool Game::canPlace(int slot, RowCol cell) {
    if (slot < 0 || slot >= static_cast<int>(pieces_.size())) {
        return false;
    }
    return rules::canPlace(board(), pieces_[static_cast<std::size_t>(slot)], cell);
}

void Game::resetTipsTiles() {
    rules::resetTipsTiles(board());
}

// The drop ----------------------------------------------------------------------------------

DropResult Game::drop(int slot, int row, int col) {
    DropResult result;
    result.slot = slot;
    // A refused drop returns with placed false and changes neither pieces nor score.
    if (phase_ != GamePhase::Playing || slot < 0 || slot >= static_cast<int>(pieces_.size())) {
        return result;
    }
    // A copy, because the slot is erased below while the piece's score is still needed for the
    // gain.
    PiecePlacement piece = pieces_[static_cast<std::size_t>(slot)];
    // This test leaves isTips marks on the cells the piece will cover. The loop below collects
    // them, so it has to run before commitPlacement.
    result.placed = rules::canPlace(board(), piece, {row, col});
    if (result.placed) {
        for (int i = 0; i < Board::kCellCount; ++i) {
            if (board().cell(i).isTips) {
                result.filledCells.push_back(i);
            }
        }
    }
    commitPlacement(board(), piece.color(), result.placed);
    if (!result.placed) {
        return result;
    }
    result.piece = piece;
    dropped_ = true;

    // The replacement is dealt before the line check, with the score before this drop.
    pieces_.erase(pieces_.begin() + slot);
    // The later pieces have closed up, so the new one goes last: dropping slot 0 of A, B, C gives
    // B, C, D.
    result.dealt = dealShape();
    pieces_.push_back(PiecePlacement::fromShape(result.dealt));
    // The flags move along with their pieces. The new piece starts undimmed until the next
    // game-over test sets all flags again.
    if (slot < static_cast<int>(dimmed_.size())) {
        dimmed_.erase(dimmed_.begin() + slot);
    }
    dimmed_.resize(pieces_.size(), false);

    const CrushResult crush = rules::checkToCrush(board());
    result.linesCleared = crush.crushLineCount;
    result.clearedCells = crush.crushList;
    if (!crush.crushList.empty()) {
        for (int index : crush.crushList) {
            clearCrushedCell(board(), index);
        }
        result.gain = lineGain(piece.getScore(), crush.crushLineCount);
        score_ = addScore(score_, result.gain);
        // The test is scheduled, not run: until its timer fires the phase stays Playing and
        // another drop is accepted.
        timeline_.schedule(GameTimer::GameOverTest, timing::kClearTestDelay);
    } else {
        result.gain = lineGain(piece.getScore(), 0);
        score_ = addScore(score_, result.gain);
        timeline_.schedule(GameTimer::GameOverTest, timing::kQuietTestDelay);
        // Bombs count down on quiet drops alone, so completing a line holds them for a turn. If
        // one goes off, the test scheduled above does nothing, because checkGameOver ignores a
        // lost game.
        if (mode_ == GameMode::Bomb) {
            bombStep(result);
        }
    }
    if (link_) {
        // Saved last, so the record holds the bomb counts, a newly armed bomb and the quiet
        // counter as this drop leaves them.
        saveMatrixData();
        result.saved = true;
    }
    assert(board().isConsistent());
    return result;
}

// Lists the bombs, counts them down, arms a new one if it is due, then ends the game if any went
// off. Listing comes first, so a cell armed by this drop is not reported as counted down unless it
// already held a bomb.
void Game::bombStep(DropResult& result) {
    for (int i = 0; i < Board::kCellCount; ++i) {
        if (board().cell(i).isFilled && board().cell(i).isBomb) {
            result.bombsCounted.push_back({i, 0});
        }
    }
    result.explosions = notifyBomb(board(), {});
    // Each count as the countdown left it, before any arming: an explosion is shown and
    // sounded like every other.
    for (BombTick& tick : result.bombsCounted) {
        tick.count = board().cell(tick.cell).bombCount;
    }
    BoardCell* armed = armOnQuietPlacement(board(), quietMoveCount_, bombDraw_);
    if (armed != nullptr) {
        const int index = armed->row * Board::kSize + armed->col;
        // Example: the bomb on cell 12 falls from 1 to 0 and the draw picks cell 12 again. Arming
        // has set it back to 9, so its count of 0 is restored and armedCell stays -1.
        const auto wentOff = std::find_if(
            result.bombsCounted.begin(), result.bombsCounted.end(), [index](const BombTick& t) {
                return t.cell == index && t.count <= kBombExplosionThreshold;
            });
        if (wentOff != result.bombsCounted.end()) {
            // The draw fell on a bomb that has just gone off: the game ends on this drop,
            // and the bomb stays as it went off, in the saved game too (a resumed game with
            // an exploded bomb ends at once).
            armed->setBombCount(wentOff->count);
        } else {
            result.armedCell = index;
        }
    }
    if (result.explosions > 0) {
        endCause_ = EndCause::Explosion;
        // However many bombs go off, the game ends once.
        result.startsShake = true;
        startEnding(timing::kShakeTime);
    }
}

// Runs the game-over test at once instead of after its delay. If the game is lost, ShowGameOver
// stays on the timeline and still needs advance.
DropResult Game::dropAndTest(int slot, int row, int col) {
    DropResult result = drop(slot, row, col);
    runPendingTests();
    return result;
}

// Timeline ----------------------------------------------------------------------------------

std::vector<GameEvent> Game::advance(double dt) {
    std::vector<GameEvent> events;
    if (phase_ == GamePhase::Left) {
        return events;
    }
    // handle can schedule more timers from inside this callback: the test may add ShowGameOver,
    // which in turn adds FullAd and OpenOverlay.
    timeline_.advance(dt, [this, &events](GameTimer timer) {
        if (auto event = handle(timer)) {
            events.push_back(std::move(*event));
        }
    });
    return events;
}

// An empty result means the timer no longer applied, and advance reports nothing for it.
std::optional<GameEvent> Game::handle(GameTimer timer) {
    switch (timer) {
    case GameTimer::GameOverTest:
        return checkGameOver();
    case GameTimer::ShowGameOver:
        return showGameOver();
    case GameTimer::FullAd:
        return GameEvent{GameEvent::Kind::ShowFullAd, {}, true, score_};
    case GameTimer::OpenOverlay:
        return GameEvent{GameEvent::Kind::OpenOverlay, {}, true, score_};
    }
    return std::nullopt;
}

void Game::runPendingTests() {
    // The tests are taken off the timeline, so advance will not run them again. Their events are
    // dropped; the outcome shows in the phase and the dimmed flags.
    for (GameTimer timer : timeline_.takeAll(GameTimer::GameOverTest)) {
        (void)handle(timer);
    }
}

std::optional<GameEvent> Game::checkGameOver() {
    // Once the game is lost (no fit, or an explosion), later tests neither unlock it nor
    // end it a second time.
    if (phase_ != GamePhase::Playing) {
        return std::nullopt;
    }
    std::vector<const PiecePlacement*> waiting;
    for (const PiecePlacement& p : pieces_) {
        waiting.push_back(&p);
    }
    const GameOverCheck check = rules::checkGameOver(board(), waiting);
    // Set even when the game goes on, since one piece may fit nowhere while another still does.
    dimmed_ = check.fitsNowhere;
    if (check.isGameOver) {
        if (endCause_ == EndCause::None) {
            endCause_ = EndCause::NoRoom;
        }
        startEnding(timing::kGameOverDelay);
    }
    return GameEvent{GameEvent::Kind::Tested, check.fitsNowhere, check.isGameOver, score_};
}

// Locks the game immediately and leaves the game over to a timer. In between, drop refuses, while
// restart and leave still count the score.
void Game::startEnding(double delay) {
    phase_ = GamePhase::Lost;
    timeline_.schedule(GameTimer::ShowGameOver, delay);
}

// Does nothing for a game already over or left, so a late timer cannot count the score a second
// time.
std::optional<GameEvent> Game::showGameOver() {
    if (phase_ == GamePhase::Left || phase_ == GamePhase::Over) {
        return std::nullopt;
    }
    phase_ = GamePhase::Over;
    if (link_) {
        // One commit: the lost game goes and the best score rises together.
        if (mode_ == GameMode::Bomb) {
            link_.records->playerBombMatrixData.reset();
        } else {
            link_.records->playerMatrixData.reset();
        }
        // Read before raiseBestScore overwrites it: with 900 stored and 1200 scored, bestBefore_
        // keeps 900 and newBest_ becomes true.
        bestBefore_ = mode_ == GameMode::Bomb ? link_.records->playerData.bombMaxScore()
                                              : link_.records->playerData.maxScore();
        newBest_ = raiseBestScore();
        if (link_.keepsLeaderboard) {
            leaderboardRank_ = placeOnLeaderboard(false);
        }
        link_.records->saveData(*link_.store);
    }
    timeline_.schedule(GameTimer::FullAd, timing::kFullAdDelay);
    timeline_.schedule(GameTimer::OpenOverlay, timing::kOverlayDelay);
    return GameEvent{GameEvent::Kind::GameOver, {}, true, score_};
}

// Needs a link, and changes the best of this mode in memory; storing it is up to the caller. An
// equal score is not a new best.
bool Game::raiseBestScore() {
    PlayerData& player = link_.records->playerData;
    if (mode_ == GameMode::Bomb) {
        if (score_ > player.bombMaxScore()) {
            player.setBombMaxScore(score_);
            return true;
        }
    } else if (score_ > player.maxScore()) {
        player.setMaxScore(score_);
        return true;
    }
    return false;
}

void Game::leave() {
    if (phase_ == GamePhase::Left) {
        return;
    }
    // Taken before the phase is overwritten. A game left while Playing has nothing to store here,
    // because with a link each placed drop has already saved it.
    const bool lost = phase_ == GamePhase::Lost;
    phase_ = GamePhase::Left;
    timeline_.clear();
    // Lost but not yet over: the saved game stays (coming back ends it again), and the
    // score counts now, whatever happens to that saved game later: the best and the
    // leaderboard in one commit.
    if (link_ && lost) {
        const bool raised = raiseBestScore();
        if (link_.keepsLeaderboard) {
            placeOnLeaderboard(true);
        }
        if (raised || link_.keepsLeaderboard) {
            link_.records->saveData(*link_.store);
        }
    }
}

// Returns the rank of this game's score, adding an entry unless the game already has one. A lost
// game that is left is counted but stays saved, so it can be resumed and end again; the mark kept
// while stillSaved is true lets that second ending find its entry.
std::optional<std::size_t> Game::placeOnLeaderboard(bool stillSaved) {
    Leaderboard& table = link_.records->leaderboard;
    const std::optional<LeaderboardEntry> counted = table.counted(mode_);
    std::optional<std::size_t> rank;
    LeaderboardEntry entry{score_, 0};
    // The entry is reused if no piece was dropped since resuming and the score matches: a game
    // counted at 1200 and ended again at 1200 keeps its place, while one more drop makes it a new
    // result.
    if (counted && !dropped_ && counted->score == score_) {
        // This is the saved game counted when it was left: it has its place.
        entry = *counted;
        rank = table.rankOf(mode_, entry);
    } else {
        // Without a date source the entry is dated 0.
        entry.date = link_.today ? link_.today() : 0;
        rank = table.add(mode_, entry.score, entry.date);
    }
    table.markCounted(mode_, stillSaved ? std::optional<LeaderboardEntry>(entry) : std::nullopt);
    table.write(*link_.store);
    return rank;
}

// Saving ------------------------------------------------------------------------------------

void Game::discardSavedGame() {
    if (!link_) {
        return;
    }
    if (mode_ == GameMode::Bomb) {
        link_.records->playerBombMatrixData.reset();
    } else {
        link_.records->playerMatrixData.reset();
    }
    link_.records->saveData(*link_.store);
}

void Game::saveMatrixData() {
    if (link_) {
        save(*link_.records, *link_.store);
    }
}

// The counterpart of resume(records): rewrites the record of this mode alone, with the pieces in
// slot order, then stores all records. The quiet counter goes into the bomb record only.
void Game::save(GameRecords& records, RecordStore& store) const {
    std::vector<const BrovikPendingTile*> shapes;
    for (const PiecePlacement& p : pieces_) {
        shapes.push_back(p.shape);
    }
    if (mode_ == GameMode::Classic) {
        writeClassicGame(records.playerMatrixData, board(), shapes, score_);
    } else {
        writeBombGame(records.playerBombMatrixData, board(), shapes, score_, quietMoveCount_);
    }
    records.saveData(store);
}

} // namespace rules
