#include "tools/brovik/replay/Replay.h"

#include "app/AppDelegate.h"
#include "app/DesktopGame.h"
#include "rules/BrovikPendingTile.h"
#include "screens/dialog/CommonSure.h"
#include "screens/game/BrovikBombGameLayer.h"
#include "screens/game/BrovikGameLayer.h"
#include "screens/game/GameScreen.h"
#include "screens/game/KeyListLayer.h"
#include "screens/menu/BrovikMainMenuLayer.h"
#include "screens/overlays/BrovikOverLayer.h"
#include "screens/overlays/BrovikPauseLayer.h"
#include "screens/overlays/LeaderboardLayer.h"
#include "screens/sprites/BrovikGameElement.h"
#include "screens/sprites/BrovikPendingElement.h"
#include "screens/sprites/BrovikPendingNode.h"
#include "services/headless/HeadlessSession.h"
#include "services/manager/BrovikGameManage.h"
#include "tools/brovik/common/DataDirLock.h"
#include "tools/brovik/common/ResourceRoot.h"
#include "tools/brovik/replay/ReplayCommand.h"
#include "tools/brovik/replay/ScreenshotWriter.h"

#include "engine/app/UserSettings.h"
#include "engine/director/Director.h"
#include "engine/director/ManualClock.h"
#include "engine/director/OnStage.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/render/FrameCopy.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/WidgetLookup.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>

namespace {

constexpr int kTouchId = 0;
constexpr int kFramesPerSecond = 60;
constexpr int kHoldFrames = 6; // 0.1 s between touch down and the move

int framesIn(double seconds) {
    return static_cast<int>(std::lround(seconds * kFramesPerSecond));
}

const char* screenName() {
    if (eng::firstOnStage<BrovikBombGameLayer>() != nullptr) {
        return "bomb";
    }
    if (eng::firstOnStage<BrovikGameLayer>() != nullptr) {
        return "classic";
    }
    return eng::firstOnStage<BrovikMainMenuLayer>() != nullptr ? "menu" : "";
}

// Calls `visit` for every visible node below `node` in draw order, front-most last.
template <class Visit>
void walkInDrawOrder(eng::Node& node, const Visit& visit) {
    for (const auto& child : node.getChildren()) {
        if (child->isVisible()) {
            visit(*child);
            walkInDrawOrder(*child, visit);
        }
    }
}

// The topmost overlay on screen: "pause", "over", "dialog", "leaderboard", "keys" or "".
const char* overlayName() {
    eng::Scene* scene = eng::Director::getInstance().getRunningScene();
    const char* name = "";
    if (scene != nullptr) {
        walkInDrawOrder(*scene, [&](eng::Node& node) {
            if (dynamic_cast<BrovikPauseLayer*>(&node) != nullptr) {
                name = "pause";
            } else if (dynamic_cast<BrovikOverLayer*>(&node) != nullptr) {
                name = "over";
            } else if (dynamic_cast<CommonSure*>(&node) != nullptr) {
                name = "dialog";
            } else if (dynamic_cast<LeaderboardLayer*>(&node) != nullptr) {
                name = "leaderboard";
            } else if (dynamic_cast<KeyListLayer*>(&node) != nullptr) {
                name = "keys";
            }
        });
    }
    return name;
}

// The root widget of the layout drawn on top of all others.
eng::Widget* topmostLayout() {
    eng::Scene* scene = eng::Director::getInstance().getRunningScene();
    eng::Widget* top = nullptr;
    if (scene != nullptr) {
        walkInDrawOrder(*scene, [&](eng::Node& node) {
            auto* widget = dynamic_cast<eng::Widget*>(&node);
            if (widget != nullptr && dynamic_cast<eng::Widget*>(node.getParent()) == nullptr) {
                top = widget;
            }
        });
    }
    return top;
}

int bestScore(bool bomb) {
    return bomb ? BrovikGameManage::playerData.bombMaxScore()
                : BrovikGameManage::playerData.maxScore();
}

int quietCount(const GameScreen& screen) {
    const auto* bomb = dynamic_cast<const BrovikBombGameLayer*>(&screen);
    return bomb != nullptr ? bomb->getQuietMoveCount() : 0;
}

// The game fields of a state line, from the game on screen.
nlohmann::ordered_json gameFields(const GameScreen& screen) {
    nlohmann::ordered_json line;
    line["score"] = screen.getScore();
    auto board = nlohmann::json::array();
    auto bombs = nlohmann::json::array();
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
    line["best"] = 0; // filled in by the writer: it follows the record, on any screen
    return line;
}

// Writes state lines: the game fields come from the game on screen, or, while none is (the
// menu), repeat those of the last line that showed a game; the best score is always the
// stored one of that game's mode.
class StateWriter {
public:
    explicit StateWriter(std::ostream& out) : out_(out) {}

    // False when the line could not be written (standard output full or closed).
    bool write(int move, bool placed) {
        if (GameScreen* screen = eng::firstOnStage<GameScreen>()) {
            lastGame_ = gameFields(*screen);
            lastWasBomb_ = dynamic_cast<const BrovikBombGameLayer*>(screen) != nullptr;
        }
        lastGame_["best"] = bestScore(lastWasBomb_);
        nlohmann::ordered_json line;
        line["move"] = move;
        line["placed"] = placed;
        for (auto it = lastGame_.begin(); it != lastGame_.end(); ++it) {
            line[it.key()] = it.value();
        }
        line["screen"] = screenName();
        line["overlay"] = overlayName();
        // Each line is passed on at once: whoever reads them follows the game as it goes,
        // and a failed write is seen at the line that failed.
        out_ << line.dump() << '\n';
        out_.flush();
        return out_.good();
    }

private:
    std::ostream& out_;
    nlohmann::ordered_json lastGame_;
    bool lastWasBomb_ = false;
};

// Plays one drop as a player would: finger (or mouse) down on the slot, 0.1 s later one move
// to the point that puts the anchor block on the cell, a frame later the finger up there. A
// drag that would end within a tap's reach of where it began first moves away and back.
bool playDrop(eng::ManualClock& clock, const ReplayCommand& drop) {
    GameScreen* screen = eng::firstOnStage<GameScreen>();
    if (screen == nullptr) {
        return false;
    }
    eng::EventDispatcher& input = eng::Director::getInstance().getEventDispatcher();
    const auto& waiting = screen->getPendingNodes();
    if (drop.slot >= static_cast<int>(waiting.size())) {
        return false;
    }
    BrovikPendingNode* piece = waiting[static_cast<std::size_t>(drop.slot)];
    const eng::Vec2 anchorInPiece =
        piece->anchorElement != nullptr ? piece->anchorElement->getPosition() : eng::Vec2{};
    const eng::Vec2 finger = screen->getPointByRowCol(drop.row, drop.col) -
                             piece->getLiftOffset(drop.byMouse) - anchorInPiece;
    const eng::Vec2 start = screen->getSlotCentre(drop.slot);

    input.injectTouchBegan(kTouchId, start,
                           drop.byMouse ? eng::Touch::Source::Mouse : eng::Touch::Source::Finger);
    clock.advanceFrames(kHoldFrames);
    if (std::hypot(finger.x - start.x, finger.y - start.y) <= GameScreen::kTapSlop) {
        input.injectTouchMoved(kTouchId, start + eng::Vec2(0.0f, 3.0f * GameScreen::kTapSlop));
    }
    input.injectTouchMoved(kTouchId, finger);
    clock.advanceFrames(1);
    const eng::RefPtr<eng::Node> keep(piece);
    input.injectTouchEnded(kTouchId, finger);
    const auto& after = screen->getPendingNodes();
    return std::find(after.begin(), after.end(), piece) == after.end();
}

// Presses and releases a button of the topmost layout; false if it has none of that name.
bool tapWidget(const std::string& name) {
    eng::Widget* layout = topmostLayout();
    eng::Button* button =
        layout != nullptr ? eng::seekWidgetByName<eng::Button>(layout, name) : nullptr;
    if (button == nullptr) {
        return false;
    }
    HeadlessSession::tap(*button);
    return true;
}

void pressKey(eng::KeyCode key) {
    eng::EventDispatcher& input = eng::Director::getInstance().getEventDispatcher();
    input.injectKeyPressed(key);
    input.injectKeyReleased(key);
}

// Input waits for a scene change under way, as a player waits for the screen to settle.
void letTheSceneSettle(eng::ManualClock& clock) {
    const eng::Director& director = eng::Director::getInstance();
    for (int guard = 0; guard < 10 * kFramesPerSecond; ++guard) {
        if (!director.hasPendingScene() && !director.isInTransition()) {
            return;
        }
        clock.advanceFrames(1);
    }
}

// The screenshots of a replay: the running scene drawn unshown, kept in memory and handed to
// the writer as move-NNN.qoi (or .png) in the folder.
class Screenshots {
public:
    Screenshots(const ReplayOptions& options, std::ostream& err)
        : dir_(options.screenshotDir), err_(err), writer_(options.screenshotFormat),
          extension_(options.screenshotFormat == ScreenshotFormat::Png ? "png" : "qoi") {
        eng::Director& director = eng::Director::getInstance();
        // Only screenshots are drawn, and never shown: each draws over the one before only
        // what changed and reads back only that.
        director.setUnshownFramesKept(options.keptScreenshots);
        director.setRetainedDrawing(options.keptScreenshots);
    }

    void take(int move) {
        eng::Director& director = eng::Director::getInstance();
        eng::Renderer* renderer = director.getRenderer();
        if (renderer == nullptr) {
            return;
        }
        director.drawFrame(false);
        char name[32];
        std::snprintf(name, sizeof name, "move-%03d.%s", move, extension_);
        if (!frame_.update(*renderer, director.getFrameComposer())) {
            err_ << "brovik replay: could not save " << name << " in " << dir_ << "\n";
            ++lost_;
            return;
        }
        writer_.save(frame_.image(), (std::filesystem::path(dir_) / name).string());
    }

    // Waits for the pictures still being written and tells those that could not be. Returns
    // how many of the replay's pictures were lost.
    int finish() {
        for (const std::string& path : writer_.finish()) {
            err_ << "brovik replay: could not save "
                 << std::filesystem::path(path).filename().string() << " in " << dir_ << "\n";
            ++lost_;
        }
        return lost_;
    }

private:
    std::string dir_;
    std::ostream& err_;
    ScreenshotWriter writer_;
    const char* extension_;
    eng::FrameCopy frame_;
    int lost_ = 0;
};

// Taps the main menu's play button of the mode, as a player opens a game.
bool pressPlay(ReplayMode mode) {
    return tapWidget(mode == ReplayMode::Bomb ? "btnplay_bomb" : "btnplay");
}

// What running one command of a script gave.
enum class Ran { On, NoButton, Quit, CannotWrite };

// Reads the script line by line and runs each command; stops at the end of the input or when
// the game has quit, or with status 2 at a line that cannot be run (reported on `err`). `run`
// gets the command and its number.
template <class Run>
int runCommands(std::istream& in, std::ostream& err, const Run& run) {
    std::string line;
    int lineNumber = 0;
    int move = 0;
    for (;;) {
        LineRead read = LineRead::Unreadable;
        std::string cause;
        try {
            read = readReplayLine(in, line);
        } catch (const std::exception& error) {
            cause = std::string(": ") + error.what();
        } catch (...) {
        }
        if (read == LineRead::Unreadable) {
            err << "brovik replay: the script could not be read after line " << lineNumber << cause
                << "\n";
            return 2;
        }
        if (read == LineRead::End) {
            return 0;
        }
        ++lineNumber;
        const ReplayLine parsed = read == LineRead::TooLong ? ReplayLine{BadLine{"line too long"}}
                                                            : parseReplayLine(line);
        if (std::holds_alternative<SkipLine>(parsed)) {
            continue;
        }
        if (const auto* bad = std::get_if<BadLine>(&parsed)) {
            err << "brovik replay: line " << lineNumber << ": " << bad->reason << ": \""
                << lineExcerpt(line) << "\"\n";
            return 2;
        }
        const auto& command = std::get<ReplayCommand>(parsed);
        switch (run(command, ++move)) {
        case Ran::On:
            break;
        case Ran::Quit:
            return 0;
        case Ran::CannotWrite:
            return kCannotWriteStatus;
        case Ran::NoButton:
            err << "brovik replay: line " << lineNumber << ": no button \""
                << lineExcerpt(command.widget) << "\" in the topmost layout on screen\n";
            return 2;
        }
    }
}

} // namespace

const char* const kReplayScriptHelp =
    "Script lines (standard input), one command each; blank lines and lines starting with '#'\n"
    "are skipped:\n"
    "  SLOT ROW COL                 drag the piece of slot 0, 1 or 2 onto a board cell, 5 s\n"
    "  drop SLOT ROW COL [SECONDS]  the same drag, then SECONDS (default 5)\n"
    "  mouse SLOT ROW COL [SECONDS] the same drag with the mouse, whose piece sits over the\n"
    "                               pointer rather than above a finger\n"
    "  tap WIDGET [SECONDS]         press and release the named button of the topmost\n"
    "                               layout on screen (btnprev, btnreplay, btnplay, btnhome,\n"
    "                               ...), then SECONDS (default 1)\n"
    "  back [SECONDS]               the back key, then SECONDS (default 1)\n"
    "  key NAME [SECONDS]           press and release a key (escape, enter, space, tab,\n"
    "                               backspace, left, right, up, down, f1, ?, 0-9, a-z),\n"
    "                               then SECONDS (default 1)\n"
    "  wait SECONDS                 let time pass\n"
    "Input waits for a scene change under way to finish. Each command prints one JSON state\n"
    "line: move, placed, score, board, bombs, quiet, pieces, dim, over, best, screen\n"
    "(menu, classic or bomb), overlay (\"\", pause, over, dialog, leaderboard or keys:\n"
    "the topmost). While the\n"
    "menu is on screen the game fields repeat the last game's values (best: that mode's best\n"
    "score as stored now). A malformed line or an unknown widget stops the replay with exit\n"
    "status 2.\n"
    "A quit (the quit dialog's yes) ends the replay after its state line.\n"
    "Exit status: 0 done; 1 no game opened; 2 a bad option, line or widget, or another brovik\n"
    "runs on the data directory; 3 the game ran but a save failed (its progress was not\n"
    "kept); 4 the state lines could not be written (standard output full or closed) or a\n"
    "screenshot could not be saved.";

int runReplay(const ReplayOptions& options, std::istream& in, std::ostream& out,
              std::ostream& err) {
    // A replay is a launch of its own, and the launch starts from a new process's state. Its
    // paths and its silent sound engine go back afterwards.
    HeadlessOptions headless;
    headless.applicationName = AppDelegate::kName;
    headless.resourceRoot = resourceRoot();
    headless.dataDir = options.dataDir;
    headless.width = options.frameWidth;
    headless.height = options.frameHeight;
    // Only the screenshots are looked at: the frames between them are not drawn.
    headless.renderer = !options.screenshotDir.empty();
    HeadlessSession session(std::move(headless));
    const auto lock = lockDataDirectory("brovik replay", err);
    if (!lock) {
        return 2;
    }
    if (!options.screenshotDir.empty()) {
        std::error_code ignored;
        std::filesystem::create_directories(options.screenshotDir, ignored);
        if (!session.hasRenderer()) {
            err << "brovik replay: no renderer for screenshots\n";
        }
    }
    eng::Director& director = eng::Director::getInstance();
    int status = 0;
    int lostScreenshots = 0;
    std::optional<Screenshots> screenshots;
    if (!options.screenshotDir.empty()) {
        screenshots.emplace(options, err);
    }
    {
        enableDesktopGame();
        AppDelegate app;
        app.setLaunchSeed(options.seed);
        app.applicationDidFinishLaunching();
        eng::ManualClock& clock = session.clock();
        clock.advanceFrames(1);

        if (!pressPlay(options.mode)) {
            err << "brovik replay: the main menu has no play button for this mode\n";
        }
        // Lets the time of a command pass, taking the screenshot on the way.
        const int shotFrame =
            std::clamp(framesIn(options.screenshotAt), 0, framesIn(ReplayCommand::kDropSeconds));
        auto settle = [&](int move, double seconds) {
            const int total = framesIn(seconds);
            const int shot = std::min(shotFrame, total);
            clock.advanceFrames(shot);
            if (screenshots) {
                screenshots->take(move);
            }
            clock.advanceFrames(total - shot);
        };
        settle(0, ReplayCommand::kDropSeconds);
        StateWriter state(out);
        if (eng::firstOnStage<GameScreen>() == nullptr) {
            err << "brovik replay: the game screen did not open\n";
            status = 1;
        } else if (!state.write(0, false)) {
            status = kCannotWriteStatus;
        } else {
            status = runCommands(in, err, [&](const ReplayCommand& command, int move) {
                bool placed = false;
                letTheSceneSettle(clock);
                switch (command.kind) {
                case ReplayCommand::Kind::Drop:
                    placed = playDrop(clock, command);
                    break;
                case ReplayCommand::Kind::Tap:
                    if (!tapWidget(command.widget)) {
                        return Ran::NoButton;
                    }
                    break;
                case ReplayCommand::Kind::Back:
                    pressKey(eng::KeyCode::Escape);
                    break;
                case ReplayCommand::Kind::Key:
                    pressKey(command.key);
                    break;
                case ReplayCommand::Kind::Wait:
                    break;
                }
                // The game has quit (the quit dialog's yes): nothing runs after it.
                const bool quit = director.hasEnded();
                if (!quit) {
                    settle(move, command.seconds);
                }
                if (!state.write(move, placed)) {
                    return Ran::CannotWrite;
                }
                return quit ? Ran::Quit : Ran::On;
            });
        }
        if (screenshots) {
            lostScreenshots = screenshots->finish();
        }
        if (status == kCannotWriteStatus) {
            err << "brovik replay: the state lines cannot be written (standard output is full "
                   "or closed)\n";
        }
        eng::Director::resetInstance();
    }
    // Scripts must notice when the game they drove could not keep its progress.
    eng::SettingsStore& settings = eng::UserSettings::get();
    settings.flush();
    if (status == 0 && settings.failedFlushes() > 0) {
        err << "brovik replay: " << settings.failedFlushes()
            << " save(s) failed; the progress of this game was not kept\n";
        status = kSaveFailedStatus;
    }
    // A picture asked for and not written is output lost, as a state line would be.
    if (status == 0 && lostScreenshots > 0) {
        err << "brovik replay: " << lostScreenshots << " screenshot(s) could not be saved\n";
        status = kCannotWriteStatus;
    }
    return status;
}
