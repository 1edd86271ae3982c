/*
 * Gives the screens one static entry point to the shared process state, the saved records, sound,
 * the daily dates and screenshots. The static members are references into ProcessState, and the
 * record calls pass the store chosen by recordStore on to the records object. Switches and daily
 * dates go straight to the settings store instead, so an installed record store does not affect
 * them. The sign-in and lottery checks only read; the matching write call has to follow once the
 * day has been used.
 */
#include "services/manager/BrovikGameManage.h"

#include "services/manager/ProcessState.h"
#include "services/manager/SettingsKeys.h"
#include "services/manager/SettingsRecordStore.h"
#include "services/platform/DesktopGame.h"

#include "engine/app/UserSettings.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/scene/RendererSink.h"
#include "engine/scene/Scene.h"
#include "engine/sound/AudioEngine.h"
#include "engine/storage/SettingsStore.h"

#include <memory>
#include <utility>

// These references are bound once, before main. ProcessState::get builds its object on first use,
// so it exists by then, and a reset assigns into that same object, so they stay valid.
bool& BrovikGameManage::SoundOn = ProcessState::get().soundOn;
bool& BrovikGameManage::MusicOn = ProcessState::get().musicOn;
float& BrovikGameManage::offsetY = ProcessState::get().offsetY;
int& BrovikGameManage::TotalScore = ProcessState::get().totalScore;
bool& BrovikGameManage::bBombLayer = ProcessState::get().bombLayer;
bool& BrovikGameManage::hasShowBanner = ProcessState::get().hasShowBanner;

// Has to stay above the three references below: they are bound through it, and definitions in one
// source file are initialised in order.
rules::GameRecords& BrovikGameManage::records = ProcessState::get().records;
rules::PlayerData& BrovikGameManage::playerData = BrovikGameManage::records.playerData;
rules::PlayerMatrixData& BrovikGameManage::playerMatrixData =
    BrovikGameManage::records.playerMatrixData;
rules::PlayerBombMatrixData& BrovikGameManage::playerBombMatrixData =
    BrovikGameManage::records.playerBombMatrixData;

namespace {

constexpr float kMusicVolume = 0.2f;

rules::RecordStore*& installedStore() {
    static rules::RecordStore* store = nullptr;
    return store;
}

BrovikGameManage::DateSource& dateSource() {
    static BrovikGameManage::DateSource source;
    return source;
}

eng::SettingsStore& settings() {
    return eng::UserSettings::get();
}

} // namespace

BrovikGameManage* BrovikGameManage::getInstance() {
    eng::RefPtr<BrovikGameManage>& manager = ProcessState::get().manager;
    if (!manager) {
        // A process reset empties this pointer, so the next call makes a new manager and reads the
        // switches again.
        manager = eng::RefPtr<BrovikGameManage>(new BrovikGameManage());
        initGame();
    }
    return manager.get();
}

void BrovikGameManage::initGame() {
    // A missing key counts as on; a stored value other than 1 counts as off.
    SoundOn = settings().getIntegerForKey(settings_keys::kSoundEffect, 1) == 1;
    MusicOn = settings().getIntegerForKey(settings_keys::kSoundMusic, 1) == 1;
}

void BrovikGameManage::playSoundEffect(std::string file) {
    if (!SoundOn) {
        return;
    }
    eng::audio().playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

void BrovikGameManage::playMusic(std::string file, bool loop) {
    eng::AudioEngine& audio = eng::audio();
    audio.stopBackgroundMusic(false);
    audio.playBackgroundMusic(file, loop);
    audio.setBackgroundMusicVolume(MusicOn ? kMusicVolume : 0.0f);
}

// An installed store wins over the settings store. Otherwise one adapter is kept and rebuilt when
// the open settings store is another object. Rebuilding destroys the old adapter, so a reference
// returned earlier must not be kept across a change of store.
rules::RecordStore& BrovikGameManage::recordStore() {
    if (installedStore() != nullptr) {
        return *installedStore();
    }
    // Follows whichever store UserSettings has open (a tool may switch the data directory).
    static std::unique_ptr<SettingsRecordStore> adapter;
    static eng::SettingsStore* adapted = nullptr;
    if (adapted != &settings()) {
        adapted = &settings();
        adapter = std::make_unique<SettingsRecordStore>(*adapted);
    }
    return *adapter;
}

// Hands back the store that was installed before, so that an override can put it back when it
// ends.
rules::RecordStore* eng::ServiceSlot<rules::RecordStore>::exchange(rules::RecordStore* store) {
    return std::exchange(installedStore(), store);
}

void BrovikGameManage::loadData() {
    records.loadData(recordStore());
    // The leaderboard is read under the same condition that recordLink passes on to a game.
    if (DesktopGame::enabled()) {
        records.leaderboard.load(recordStore());
    }
}
void BrovikGameManage::saveData() {
    records.saveData(recordStore());
}
void BrovikGameManage::addGameTimes(int n) {
    records.addGameTimes(recordStore(), n);
}
void BrovikGameManage::setGameMaxScore(int score) {
    records.setGameMaxScore(recordStore(), score);
}
void BrovikGameManage::setBombGameMaxScore(int score) {
    records.setBombGameMaxScore(recordStore(), score);
}
// Takes no store: the answer comes from the records in memory, so loadData has to run before it
// can reflect a saved game.
bool BrovikGameManage::validMatrixData() {
    return records.validMatrixData();
}
void BrovikGameManage::resetMatrixData() {
    records.resetMatrixData(recordStore());
}
bool BrovikGameManage::validBombMatrixData() {
    return records.validBombMatrixData();
}
void BrovikGameManage::resetBombMatrixData() {
    records.resetBombMatrixData(recordStore());
}

BrovikGameManage::DateSource
eng::ServiceSlot<BrovikGameManage::DateSource>::exchange(BrovikGameManage::DateSource source) {
    return std::exchange(dateSource(), std::move(source));
}

rules::RecordLink BrovikGameManage::recordLink() {
    // The link carries plain pointers to the records and to the current store, so it must not be
    // used after that store has been replaced.
    return rules::RecordLink{&records, &recordStore(), DesktopGame::enabled(), &todayAsNumber};
}

std::int32_t BrovikGameManage::todayAsNumber() {
    const std::tm now = today();
    // tm_year counts from 1900 and tm_mon from 0: the values 125, 2 and 7 give 20250307. Numbers
    // built this way sort in date order.
    return (now.tm_year + 1900) * 10000 + (now.tm_mon + 1) * 100 + now.tm_mday;
}

std::tm BrovikGameManage::today() {
    // An empty date source tests as false and leaves the system clock in charge.
    if (dateSource()) {
        return dateSource()();
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

bool BrovikGameManage::checkSignInTime() {
    const int year = settings().getIntegerForKey(settings_keys::kSignInYear, 0);
    const int month = settings().getIntegerForKey(settings_keys::kSignInMonth, 0);
    const int day = settings().getIntegerForKey(settings_keys::kSignInDay, 0);
    // -1 stands for never signed in. writeSignInTime stores a weekday from 0 to 6, so the mark
    // disappears with the first sign-in.
    const int week = settings().getIntegerForKey(settings_keys::kSignInWeek, -1);
    const std::tm now = today();
    // Each field is compared on its own, not as a date: a later day of an earlier month
    // also counts as a new day.
    return week == -1 || now.tm_year + 1900 > year || now.tm_mday > day || now.tm_mon + 1 > month;
}

void BrovikGameManage::writeSignInTime() {
    const std::tm now = today();
    const int step = settings().getIntegerForKey(settings_keys::kSignInStep, 0);
    settings().setIntegerForKey(settings_keys::kSignInYear, now.tm_year + 1900);
    settings().setIntegerForKey(settings_keys::kSignInMonth, now.tm_mon + 1);
    settings().setIntegerForKey(settings_keys::kSignInDay, now.tm_mday);
    settings().setIntegerForKey(settings_keys::kSignInWeek, now.tm_wday);
    // The step runs from 0 to 7: 6 becomes 7, at which needResetSignInStep returns true, and a
    // further sign-in at 7 stores 0.
    settings().setIntegerForKey(settings_keys::kSignInStep, step > 6 ? 0 : step + 1);
    settings().flush();
}

bool BrovikGameManage::needResetSignInStep() {
    return settings().getIntegerForKey(settings_keys::kSignInStep, 0) > 6;
}

void BrovikGameManage::resetSignInStep() {
    settings().setIntegerForKey(settings_keys::kSignInStep, 0);
    settings().flush();
}

bool BrovikGameManage::checkChoujiangTime() {
    // Without a stored draw all three fields are 0, and the current year alone makes the draw due.
    const int year = settings().getIntegerForKey(settings_keys::kLotteryYear, 0);
    const int month = settings().getIntegerForKey(settings_keys::kLotteryMonth, 0);
    const int day = settings().getIntegerForKey(settings_keys::kLotteryDay, 0);
    const std::tm now = today();
    return now.tm_year + 1900 > year || now.tm_mon + 1 > month || now.tm_mday > day;
}

void BrovikGameManage::writeChoujiangTime() {
    const std::tm now = today();
    settings().setIntegerForKey(settings_keys::kLotteryYear, now.tm_year + 1900);
    settings().setIntegerForKey(settings_keys::kLotteryMonth, now.tm_mon + 1);
    settings().setIntegerForKey(settings_keys::kLotteryDay, now.tm_mday);
    // Recording a draw also starts the lottery step at 0 again.
    settings().setIntegerForKey(settings_keys::kLotteryStep, 0);
    settings().flush();
}

void BrovikGameManage::saveScreenshot(const std::string& fileName,
                                      const std::function<void(const std::string&)>& done) {
    // The last dot decides, so "a.b.png" is a PNG. The comparison is exact: ".PNG" and ".jpeg" end
    // the call without a file.
    const auto dot = fileName.rfind('.');
    if (dot == std::string::npos) {
        return;
    }
    const std::string extension = fileName.substr(dot);
    eng::ImageFormat format;
    if (extension == ".png") {
        format = eng::ImageFormat::Png;
    } else if (extension == ".jpg") {
        format = eng::ImageFormat::Jpeg;
    } else {
        return;
    }
    eng::Director& director = eng::Director::getInstance();
    eng::Renderer* renderer = director.getRenderer();
    if (renderer == nullptr) {
        return; // no window to capture
    }
    const eng::Size window = renderer->outputSizePixels();
    auto target = eng::RenderTarget::create(*renderer, static_cast<int>(window.width),
                                            static_cast<int>(window.height));
    if (!target) {
        return;
    }
    // The scene is drawn once more into an off-screen target of the window's pixel size; begin and
    // end have to enclose the drawing for it to land there.
    target->begin({0, 0, 0, 0});
    eng::RendererSink sink(*renderer);
    director.drawScene(sink);
    target->end();
    if (eng::Scene* scene = director.getRunningScene()) {
        // The running scene is left at scale 1 after a capture, whatever scale it was drawn at.
        scene->setScale(1.0f);
    }
    // A name that would leave the writable directory, or a failed write, is not reported as
    // a saved screenshot.
    if (!target->saveToFile(fileName, format, true)) {
        return;
    }
    // The two parts are joined as they are, so the writable path has to end with a separator.
    const std::string fullPath = eng::FileUtils::getInstance().getWritablePath() + fileName;
    // The callback and the path are captured by value, because the caller's function object may be
    // gone when the scheduler runs this. Every earlier return leaves the callback uncalled.
    director.getScheduler().scheduleOnce([done, fullPath](float) { done(fullPath); }, 0.0f,
                                         "screenshot", getInstance());
}
