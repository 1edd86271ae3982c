/*
 * Runs the game's entry object against a director without a window and checks what a launch leaves
 * behind: the running scene, the resolution, the stored settings, the sound calls and the state of
 * the game. The director, the file service and the game manager are shared by the whole process,
 * so launch() replaces the director before each start and the fixture brackets its changes to the
 * file service. That lets one test launch several times in a row. A derived fixture works on a
 * folder of links to the assets, where single files can be removed or spoiled.
 */
#include "app/AppDelegate.h"

#include "app/StartupCheck.h"
#include "rules/BrovikPendingTile.h"
#include "rules/PendingTileManager.h"
#include "screens/game/BrovikBombGameLayer.h"
#include "screens/game/GameScreen.h"
#include "services/manager/BrovikGameManage.h"
#include "services/manager/GameEnvironment.h"
#include "services/manager/ManagerFixture.h"
#include "services/manager/SettingsKeys.h"
#include "support/TempDir.h"

#include "engine/director/Director.h"
#include "engine/director/ManualClock.h"
#include "engine/director/View.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/WidgetLookup.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using Call = AudioCall;

// The launch of the game on a headless director, with the real assets.
class Launch : public ManagerFixture {
protected:
    void SetUp() override {
        ManagerFixture::SetUp();
        eng::FileUtils::getInstance().setResourceRoot(BROVIK_SOURCE_DIR);
    }
    void TearDown() override {
        // The director goes first, so its scenes are gone before the base fixture takes down what
        // it set up.
        eng::Director::resetInstance();
        ManagerFixture::TearDown();
    }

    // A failed assertion here leaves only this helper; the calling test goes on to its own checks.
    void launch(AppDelegate& app, float width, float height) {
        eng::Director::resetInstance();
        // The view has to be in place before the launch, which picks the design resolution from
        // its shape. The fixed seed makes the dealt pieces repeatable.
        eng::Director::getInstance().setView(std::make_unique<eng::View>(eng::Size(width, height)));
        app.setLaunchSeed(42);
        ASSERT_TRUE(app.applicationDidFinishLaunching());
    }

    bool called(const Call& call) const {
        // The fixture's audio() is not const, so the constness is cast away for what is only a
        // read.
        const auto& calls = const_cast<Launch*>(this)->audio().calls();
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }

private:
    // As a member it is built before SetUp() and destroyed after TearDown(), so the override spans
    // the changes a test makes to the shared file service.
    const eng::ScopedOverride<eng::FileUtils> files_{eng::FileUtils::getInstance()};
};

TEST_F(Launch, EndsOnTheMainMenuWithTheSharedAssetsAndTheMusic) {
    AppDelegate app;
    launch(app, 1080.0f, 1920.0f);
    eng::Director& director = eng::Director::getInstance();
    EXPECT_DOUBLE_EQ(director.getAnimationInterval(), 1.0 / 60.0);
    const auto paths = eng::FileUtils::getInstance().getSearchPaths();
    // Fatal, because the next lines index the list.
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_EQ(paths[0], std::string(BROVIK_SOURCE_DIR) + "/res/images/");
    EXPECT_EQ(paths[1], std::string(BROVIK_SOURCE_DIR) + "/res/sound/");
    ASSERT_NE(gEnv->tileManager, nullptr);
    EXPECT_EQ(gEnv->tileManager->groups().size(), 12u);

    eng::ManualClock(director).advanceFrames(1);
    eng::Scene* scene = director.getRunningScene();
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->getChildByTag(50), nullptr) << "the menu, at tag 50";
    EXPECT_FALSE(director.isInTransition()) << "the first menu comes without a cross-fade";

    const std::vector<Call> music = {{"stopBackgroundMusic", {false}},
                                     {"playBackgroundMusic", {std::string("bg.mp3"), true}},
                                     {"setBackgroundMusicVolume", {0.2f}},
                                     {"setEffectsVolume", {0.5f}}};
    const auto& calls = audio().calls();
    // The search wants the four calls side by side and in this order, but allows other calls
    // before and after them.
    const auto at = std::search(calls.begin(), calls.end(), music.begin(), music.end());
    EXPECT_NE(at, calls.end()) << "music started, then the effects volume";
}

// The engine knows the game's name only from the game.
TEST_F(Launch, TheGameNamesItsDataFolder) {
    TempDir xdg;
    const char* previous = std::getenv("XDG_DATA_HOME");
    // Copied at once, since setenv may invalidate the text getenv pointed to. The pointer itself
    // is later only compared with null, to tell an unset variable from an empty one.
    const std::string saved = previous != nullptr ? previous : "";
    setenv("XDG_DATA_HOME", xdg.path().c_str(), 1);
    eng::FileUtils& shared = eng::FileUtils::getInstance();
    const std::string before = shared.getApplicationName();
    // A foreign name is put in first, so the right folder below cannot be a leftover from earlier.
    shared.setApplicationName("someone-else");
    {
        // Building the entry object is enough to set the name; no launch is run here.
        AppDelegate app;
        EXPECT_EQ(shared.getWritablePath(), (xdg.path() / "brovik").string() + "/");
    }
    shared.setApplicationName(before);
    if (previous != nullptr) {
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
}

TEST_F(Launch, DesignResolutionPolicyAndShiftFollowTheScreenShape) {
    struct Case {
        float width, height;
        eng::ResolutionPolicy policy;
        float visibleHeight, offsetY;
    };
    // Both screens come out at a scale of 1.5, as 1080 / 720. The first is then 1920 / 1.5 = 1280
    // high and needs no shift. The second is 2160 / 1.5 = 1440 high, 160 more than 1280, and half
    // of that is the shift of 80.
    const Case cases[] = {
        {1080.0f, 1920.0f, eng::ResolutionPolicy::FitHeight, 1280.0f, 0.0f},
        {1080.0f, 2160.0f, eng::ResolutionPolicy::FitWidth, 1440.0f, 80.0f},
    };
    for (const Case& c : cases) {
        AppDelegate app;
        launch(app, c.width, c.height);
        const eng::View& view = *eng::Director::getInstance().getView();
        EXPECT_EQ(view.getResolutionPolicy(), c.policy) << c.height;
        EXPECT_FLOAT_EQ(view.getVisibleSize().height, c.visibleHeight);
        EXPECT_FLOAT_EQ(view.getVisibleSize().width, 720.0f);
        EXPECT_FLOAT_EQ(BrovikGameManage::offsetY, c.offsetY);
    }
}

TEST_F(Launch, RecordsAndSwitchesComeFromTheStore) {
    BrovikGameManage::playerData.setMaxScore(1234);
    BrovikGameManage::saveData();
    settings().setIntegerForKey(settings_keys::kSoundMusic, 0);
    // Flushed before the store is reopened, or the switch set above could be lost.
    settings().flush();
    reopenSettings();

    // The launch itself forgets what this process held and reads the store afresh.
    AppDelegate app;
    launch(app, 1080.0f, 1920.0f);
    EXPECT_EQ(BrovikGameManage::playerData.maxScore(), 1234);
    EXPECT_FALSE(BrovikGameManage::MusicOn);
    EXPECT_TRUE(called({"playBackgroundMusic", {std::string("bg.mp3"), true}}))
        << "the music starts even when switched off";
    // Music switched off means a volume of 0.0, where a launch with it on sets 0.2.
    EXPECT_TRUE(called({"setBackgroundMusicVolume", {0.0f}}));
}

TEST_F(Launch, BackgroundPausesAndForegroundResumesOnlyWithTheMusicOn) {
    AppDelegate app;
    launch(app, 1080.0f, 1920.0f);
    eng::Director& director = eng::Director::getInstance();
    // The order matters: the pass with the music on ends with it resumed, so the second pass
    // starts from playing music. The other way round, the music would still be paused and the
    // pause check of the second pass would prove nothing.
    for (bool musicOn : {true, false}) {
        BrovikGameManage::MusicOn = musicOn;
        audio().clearCalls();
        app.applicationDidEnterBackground();
        EXPECT_FALSE(director.isAnimating());
        EXPECT_TRUE(audio().isBackgroundMusicPaused()) << "paused whatever the switch";
        app.applicationWillEnterForeground();
        EXPECT_TRUE(director.isAnimating());
        EXPECT_EQ(audio().isBackgroundMusicPaused(), !musicOn) << musicOn;
    }
}

TEST_F(Launch, TheSameSeedDealsTheSameOpeningPieces) {
    std::vector<std::vector<std::pair<int, int>>> runs;
    for (int run = 0; run < 2; ++run) {
        AppDelegate app;
        launch(app, 1080.0f, 1920.0f);
        // Pieces are noted by group and index, not by pointer, because the tiles belong to a
        // launch that is replaced before the runs are compared.
        std::vector<std::pair<int, int>> ids;
        for (int k = 0; k < 6; ++k) {
            const BrovikPendingTile* t = gEnv->tileManager->randTiles(0);
            ids.emplace_back(t->tileGroup, t->tileIndex);
        }
        runs.push_back(ids);
    }
    EXPECT_EQ(runs[0], runs[1]);
}

// One launch leaves a bomb game with a piece held by finger 7 and a finished game's score;
// the next launch in the same process starts as a new process would.
TEST_F(Launch, ALaunchAfterAGameStartsFresh) {
    // Reaches the game as a player does: one frame brings up the menu, a press and release at the
    // button's centre make a tap, and a second of clock time lets the scene change finish. The
    // game screen is then looked for among the scene's children. Null means the button or the
    // screen was not found, so callers check the result.
    auto openBombGame = [] {
        eng::Director& director = eng::Director::getInstance();
        eng::ManualClock clock(director);
        clock.advanceFrames(1);
        eng::Button* play =
            eng::seekWidgetByName<eng::Button>(director.getRunningScene(), "btnplay_bomb");
        EXPECT_NE(play, nullptr);
        if (play == nullptr) {
            // The cast gives each return the same type, which a lambda with a deduced return type
            // needs.
            return static_cast<GameScreen*>(nullptr);
        }
        const eng::Size size = play->getContentSize();
        const eng::Vec2 centre = play->convertToWorldSpace({size.width / 2, size.height / 2});
        director.getEventDispatcher().injectTouchBegan(0, centre);
        director.getEventDispatcher().injectTouchEnded(0, centre);
        clock.advanceSeconds(1.0);
        for (const auto& child : director.getRunningScene()->getChildren()) {
            if (auto* screen = dynamic_cast<GameScreen*>(child.get())) {
                return screen;
            }
        }
        return static_cast<GameScreen*>(nullptr);
    };
    // Presses on the first slot without releasing, so a piece that was taken stays held. The
    // answer tells whether the screen took it.
    auto holdPiece = [](GameScreen& screen, int finger) {
        eng::Director::getInstance().getEventDispatcher().injectTouchBegan(finger,
                                                                           screen.getSlotCentre(0));
        return screen.getCurPendingNode() != nullptr;
    };

    AppDelegate first;
    launch(first, 1080.0f, 1920.0f);
    GameScreen* before = openBombGame();
    ASSERT_NE(before, nullptr);
    // Finger 7 is not the finger used in the second game. Were 7 still noted as the owner there,
    // the press by finger 0 would be refused.
    ASSERT_TRUE(holdPiece(*before, 7));
    EXPECT_TRUE(BrovikGameManage::bBombLayer);
    BrovikGameManage::TotalScore = 480;

    // The first entry object is still alive here, so the clean state must come from the launch
    // itself and not from a destructor. The launch also replaces the director, so the earlier
    // screen pointer must not be used from now on.
    AppDelegate second;
    launch(second, 1080.0f, 1920.0f);
    EXPECT_FALSE(BrovikGameManage::bBombLayer);
    EXPECT_EQ(BrovikGameManage::TotalScore, 0);
    EXPECT_EQ(BrovikBombGameLayer::curTouchId, -1);
    GameScreen* after = openBombGame();
    ASSERT_NE(after, nullptr);
    EXPECT_TRUE(holdPiece(*after, 0)) << "the held piece of the last launch still owns the touch";
}

TEST_F(Launch, ShuttingTheEntryObjectDownEndsTheSound) {
    {
        AppDelegate app;
        launch(app, 1080.0f, 1920.0f);
        // Cleared as the last step of the block, so the calls seen below come from the entry
        // object's destructor.
        audio().clearCalls();
    }
    // Fatal, because back() on an empty list is undefined.
    ASSERT_FALSE(audio().calls().empty());
    EXPECT_EQ(audio().calls().back().operation, "end");
}

// The game's assets, each file linked from the real ones, but for those a test damages.
class DamagedAssets : public Launch {
protected:
    void SetUp() override {
        Launch::SetUp();
        for (const char* folder : {"res/images", "res/sound"}) {
            const std::filesystem::path from = std::filesystem::path(BROVIK_SOURCE_DIR) / folder;
            std::filesystem::create_directories(root_.path() / folder);
            for (const auto& entry : std::filesystem::directory_iterator(from)) {
                // Links spare a copy of the assets, and one can be removed without touching the
                // real file.
                std::filesystem::create_symlink(entry.path(),
                                                root_.path() / folder / entry.path().filename());
            }
        }
        // Set after the base SetUp(), which points the root at the source tree. The search paths
        // are given here too, because the assets are checked before the first launch.
        eng::FileUtils::getInstance().setResourceRoot(root_.path().string());
        eng::FileUtils::getInstance().setSearchPaths({"res/images", "res/sound"});
    }

    void replace(const char* name, const std::string& bytes) {
        const std::filesystem::path file = root_.path() / "res/images" / name;
        // The link has to go before the write: an output stream would follow it and overwrite the
        // real asset. With empty bytes nothing is written and the file stays missing.
        std::filesystem::remove(file);
        if (!bytes.empty()) {
            std::ofstream(file, std::ios::binary) << bytes;
        }
    }

    TempDir root_;
};

TEST_F(DamagedAssets, AMissingOrDamagedSheetOrLayoutShowsAnErrorScreenNotAnEmptyMenu) {
    struct Case {
        const char* file;
        std::string bytes; // empty: the file is missing
        const char* said;
    };
    // The damaged sheet breaks off inside a key. The damaged layout is well-formed JSON, but 1e999
    // is beyond the range of a double.
    const Case cases[] = {
        {"elements.plist", "", "elements.plist is missing"},
        {"elements.plist", "<?xml version=\"1.0\"?><plist><dict><key>fr",
         "elements.plist is damaged"},
        {"login.ExportJson", R"({"root": {"kind": "Layout", "x": 1e999}})",
         "login.ExportJson is damaged"},
        {"game.ExportJson", "", "game.ExportJson is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.said);
        const std::filesystem::path file = root_.path() / "res/images" / c.file;
        // The target is read before replace() removes the link, so that the link can be made again
        // at the end of the pass.
        const std::filesystem::path original = std::filesystem::read_symlink(file);
        replace(c.file, c.bytes);
        // Comparing with a std::string compares the text, not the pointers. The argument is false
        // for the sheet and true for the layouts.
        const auto problems = unplayableAssets(c.file != std::string("elements.plist"));
        ASSERT_EQ(problems.size(), 1u);
        // Searching backwards from position 0 can match only at the start, so a result of 0 means
        // the message begins with the expected words.
        EXPECT_EQ(problems[0].rfind(c.said, 0), 0u) << problems[0];

        testing::internal::CaptureStderr();
        AppDelegate app;
        launch(app, 720.0f, 1280.0f);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.said), std::string::npos) << err;
        eng::Scene* scene = eng::Director::getInstance().getRunningScene();
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(eng::seekWidgetByName<eng::Button>(scene, "btnplay"), nullptr);
        EXPECT_FALSE(scene->getChildren().empty()) << "the error page";
        // The scene is dropped and the link restored before the next case; a second bad file would
        // upset the count of one problem. Removing a file that is already missing is not an error,
        // so both kinds of case end the same way.
        eng::Director::resetInstance();
        std::filesystem::remove(file);
        std::filesystem::create_symlink(original, file);
    }
}
