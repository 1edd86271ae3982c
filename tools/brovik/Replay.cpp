/*
 * Drives the real game by injected touches on a manual clock and reports its state as JSON lines.
 * runReplay starts a fresh Director and app, taps the menu's play button, waits for the game
 * screen, then takes each input line through parseReplayLine, playMove, the settling wait and
 * state. The helpers reach the game through the Director singleton, so they work only between its
 * set-up and its reset. Game time passes only where the clock is advanced, which makes the order
 * of touches and waits part of the result.
 */
#include "tools/brovik/Replay.h"

#include "app/AppDelegate.h"
#include "rules/BrovikPendingTile.h"
#include "screens/game/BrovikBombGameLayer.h"
#include "screens/game/GameScreen.h"
#include "screens/sprites/BrovikGameElement.h"
#include "screens/sprites/BrovikPendingElement.h"
#include "screens/sprites/BrovikPendingNode.h"
#include "services/manager/BrovikGameManage.h"
#include "tools/brovik/ReplayMove.h"
#include "tools/brovik/ResourceRoot.h"

#include "engine/app/UserSettings.h"
#include "engine/director/Director.h"
#include "engine/director/ManualClock.h"
#include "engine/director/View.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/sound/AudioEngine.h"
#include "engine/sound/SilentAudioEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/WidgetLookup.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <istream>
#include <memory>
#include <ostream>

namespace {

// The touch events of one gesture share this id, so that they count as the same finger.
constexpr int kTouchId = 0;
constexpr int kSettleFrames = 300; // 5 s at 60 frames per second
constexpr int kHoldFrames = 6;     // 0.1 s between touch down and the move

// The game screen of the running scene, once the cross-fade to it has begun.
GameScreen* runningScreen() {
    eng::Scene* scene = eng::Director::getInstance().getRunningScene();
    if (scene == nullptr) {
        return nullptr;
    }
    for (const auto& child : scene->getChildren()) {
        if (auto* screen = dynamic_cast<GameScreen*>(child.get())) {
            return screen;
        }
    }
    return nullptr;
}

int bestScore(ReplayMode mode) {
    return mode == ReplayMode::Bomb ? BrovikGameManage::playerData.bombMaxScore()
                                    : BrovikGameManage::playerData.maxScore();
}

// Only the bomb game keeps this count; for the classic screen the cast fails and the answer is 0.
int quietCount(const GameScreen& screen) {
    const auto* bomb = dynamic_cast<const BrovikBombGameLayer*>(&screen);
    return bomb != nullptr ? bomb->getQuietMoveCount() : 0;
}

nlohmann::ordered_json state(const GameScreen& screen, ReplayMode mode, int move, bool placed) {
    nlohmann::ordered_json line;
    line["move"] = move;
    line["placed"] = placed;
    line["score"] = screen.getScore();
    auto board = nlohmann::json::array();
    auto bombs = nlohmann::json::array();
    // Cells are numbered row by row: i = 19 is row 2, column 3. A cell is -1 when empty, 12 when
    // it holds a bomb and its colour number otherwise. Each bomb also adds a pair of cell number
    // and bombCount to `bombs`.
    for (int i = 0; i < 64; ++i) {
        const BrovikGameElement* cell = screen.getElement(i / 8, i % 8);
        if (cell == nullptr || !cell->isFilled) {
            board.push_back(-1);
        } else if (cell->isBomb) {
            board.push_back(12);
            bombs.push_back({i, cell->bombCount});
        } else {
            board.push_back(cell->myColor);
        }
    }
    line["board"] = board;
    line["bombs"] = bombs;
    line["quiet"] = quietCount(screen);
    // `pieces` and `dim` run in parallel, one entry for each waiting piece. A piece without a
    // shape is written as [-1,-1], one without an anchor block as opacity 255.
    auto pieces = nlohmann::json::array();
    auto dim = nlohmann::json::array();
    for (const BrovikPendingNode* piece : screen.getPendingNodes()) {
        pieces.push_back(piece->shape != nullptr ? nlohmann::json::array({piece->shape->tileGroup,
                                                                          piece->shape->tileIndex})
                                                 : nlohmann::json::array({-1, -1}));
        dim.push_back(piece->anchorElement != nullptr ? piece->anchorElement->getOpacity() : 255);
    }
    line["pieces"] = pieces;
    line["dim"] = dim;
    line["over"] = screen.getIsGameOver();
    line["best"] = bestScore(mode);
    return line;
}

// Plays one move as a player would: finger down on the slot, 0.1 s later one move to the
// point that puts the anchor block on the cell, a frame later the finger up there.
bool playMove(GameScreen& screen, eng::ManualClock& clock, const ReplayMove& move) {
    eng::EventDispatcher& input = eng::Director::getInstance().getEventDispatcher();
    const auto& waiting = screen.getPendingNodes();
    // parseReplayLine lets through slots 0 to 2, but fewer pieces may be waiting. Such a move
    // sends no touch and counts as not placed.
    if (move.slot >= static_cast<int>(waiting.size())) {
        return false;
    }
    BrovikPendingNode* piece = waiting[static_cast<std::size_t>(move.slot)];
    const eng::Vec2 anchorInPiece =
        piece->anchorElement != nullptr ? piece->anchorElement->getPosition() : eng::Vec2{};
    // Solves finger + offset + anchor = cell for the finger. With the cell at (300, 700), an
    // offset of (0, 150) and the anchor at (20, -10), the finger goes to (280, 560).
    const eng::Vec2 finger =
        screen.getPointByRowCol(move.row, move.col) - piece->getOffsetSize() - anchorInPiece;

    input.injectTouchBegan(kTouchId, screen.getSlotCentre(move.slot));
    clock.advanceFrames(kHoldFrames);
    input.injectTouchMoved(kTouchId, finger);
    clock.advanceFrames(1);
    // Holds the piece past the release. If it were freed there, a new piece could get the same
    // address, and the search below would take it for the old one.
    const eng::RefPtr<eng::Node> keep(piece);
    input.injectTouchEnded(kTouchId, finger);
    const auto& after = screen.getPendingNodes();
    // The piece was placed if it has left the waiting list; a piece that went back to its slot is
    // still found.
    return std::find(after.begin(), after.end(), piece) == after.end();
}

// Draws the running scene and saves it as move-NNN.png in `dir`.
void saveScreenshot(const std::string& dir, int move, std::ostream& err) {
    eng::Director& director = eng::Director::getInstance();
    eng::Renderer* renderer = director.getRenderer();
    // Without a renderer there is nothing to read; runReplay has already reported that once.
    if (renderer == nullptr) {
        return;
    }
    // The frames in between are not drawn, so the scene has to be drawn here before its pixels are
    // read.
    director.drawFrame(false);
    char name[32];
    // Padded to three digits: move 7 gives move-007.png, and move 1000 simply gets longer.
    std::snprintf(name, sizeof name, "move-%03d.png", move);
    const auto image = renderer->readPixels();
    if (!image || !image->savePng((std::filesystem::path(dir) / name).string())) {
        err << "brovik replay: could not save " << name << " in " << dir << "\n";
    }
}

// Taps the main menu's play button of the mode, as a player opens a game.
bool pressPlay(ReplayMode mode) {
    eng::Scene* scene = eng::Director::getInstance().getRunningScene();
    const char* name = mode == ReplayMode::Bomb ? "btnplay_bomb" : "btnplay";
    eng::Button* button =
        scene != nullptr ? eng::seekWidgetByName<eng::Button>(scene, name) : nullptr;
    if (button == nullptr) {
        return false;
    }
    const eng::Size size = button->getContentSize();
    // The tap goes to the middle of the button: for a size of 200 x 80 that is the local point
    // (100, 40), turned into world coordinates.
    const eng::Vec2 centre = button->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f});
    eng::EventDispatcher& input = eng::Director::getInstance().getEventDispatcher();
    input.injectTouchBegan(kTouchId, centre);
    input.injectTouchEnded(kTouchId, centre);
    return true;
}

} // namespace

int runReplay(const ReplayOptions& options, std::istream& in, std::ostream& out,
              std::ostream& err) {
    // A replay is a launch of its own, and the launch starts from a new process's state. Its
    // paths and its silent sound engine go back afterwards.
    const eng::ScopedOverride<eng::FileUtils> paths(eng::FileUtils::getInstance());
    setUpPaths(options.dataDir);
    eng::UserSettings::close();
    const eng::ScopedOverride<eng::AudioEngine> silent(std::make_unique<eng::SilentAudioEngine>());

    // The reset comes before the reference is taken, because a reference to the earlier instance
    // would not outlive it.
    eng::Director::resetInstance();
    eng::Director& director = eng::Director::getInstance();
    director.setView(std::make_unique<eng::View>(
        eng::Size(static_cast<float>(options.frameWidth), static_cast<float>(options.frameHeight)),
        "brovik"));
    if (!options.screenshotDir.empty()) {
        // A failure here is not fatal: it shows up later as screenshots that cannot be saved.
        std::error_code ignored;
        std::filesystem::create_directories(options.screenshotDir, ignored);
        eng::RendererOptions headless;
        headless.headless = true;
        headless.widthPx = options.frameWidth;
        headless.heightPx = options.frameHeight;
        if (auto renderer = eng::Renderer::create(headless)) {
            director.setRenderer(std::move(renderer));
            // Only the screenshots are looked at: the frames between them are not drawn.
            director.setDrawsEveryFrame(false);
        } else {
            // The replay goes on without pictures, and the JSON lines are still written.
            err << "brovik replay: no renderer for screenshots\n";
        }
    }
    int status = 0;
    {
        AppDelegate app;
        // The seed has to be set before the launch call below, which is where the game starts up.
        app.setLaunchSeed(options.seed);
        app.applicationDidFinishLaunching();
        eng::ManualClock clock(director);
        clock.advanceFrames(1);

        if (!pressPlay(options.mode)) {
            err << "brovik replay: the main menu has no play button for this mode\n";
        }
        // Waits the 5 s after the opening or a move, taking the screenshot on the way.
        const int shotFrame =
            std::clamp(static_cast<int>(options.screenshotAt * 60.0 + 0.5), 0, kSettleFrames);
        // The two parts add up to kSettleFrames whatever shotFrame is, such as 30 + 270, so the
        // time of the screenshot does not change the game's timing.
        auto settle = [&](int move) {
            clock.advanceFrames(shotFrame);
            if (!options.screenshotDir.empty()) {
                saveScreenshot(options.screenshotDir, move, err);
            }
            clock.advanceFrames(kSettleFrames - shotFrame);
        };
        // The cross-fade from the menu needs this time; runningScreen finds the game screen only
        // once it has begun.
        settle(0);
        GameScreen* screen = runningScreen();
        if (screen == nullptr) {
            err << "brovik replay: the game screen did not open\n";
            status = 1;
        } else {
            out << state(*screen, options.mode, 0, false).dump() << '\n';
            std::string line;
            int lineNumber = 0;
            int moveNumber = 0;
            while (std::getline(in, line)) {
                ++lineNumber;
                const auto parsed = parseReplayLine(line);
                if (std::holds_alternative<SkipLine>(parsed)) {
                    continue;
                }
                if (const auto* bad = std::get_if<BadLine>(&parsed)) {
                    err << "brovik replay: line " << lineNumber << ": " << bad->reason << ": \""
                        << line << "\"\n";
                    status = 2;
                    // A malformed line ends the replay, but the states already written stay in the
                    // output.
                    break;
                }
                const bool placed = playMove(*screen, clock, std::get<ReplayMove>(parsed));
                // A move that was not placed still takes a number, a full wait and a line of
                // output, so output lines match the moves read.
                settle(++moveNumber);
                out << state(*screen, options.mode, moveNumber, placed).dump() << '\n';
            }
        }
        out.flush();
        eng::Director::resetInstance();
    }
    // The path override is still in force here; it ends only when the function returns.
    eng::UserSettings::close();
    return status;
}
