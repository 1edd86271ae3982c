#pragma once

#include "rules/game/Game.h"
#include "rules/records/PlayerRecords.h"

#include "engine/base/RefCounted.h"
#include "engine/base/ScopedOverride.h"

#include <ctime>
#include <functional>
#include <string>

namespace rules {
class RecordStore;
}

// The process-wide game manager: the state the screens share (switches, layout shift, the
// score of the game just ended, the running mode, the banner flag and the three records),
// sound effects and music, the daily sign-in and lottery dates, and screenshots. One
// instance per launch (ProcessState holds it). The static members name fields of the one
// ProcessState, so a reset of that object is a reset of all of them.
class BrovikGameManage : public eng::RefCounted {
public:
    static bool& SoundOn;
    static bool& MusicOn;
    // Vertical shift that centres the 1280-unit layout in a taller visible area.
    static float& offsetY;
    // Final score of the last finished game; read by the game-over overlay.
    static int& TotalScore;
    static bool& bBombLayer;
    static bool& hasShowBanner;

    // The records, in memory for the whole process; the store holds their last saved state.
    static rules::GameRecords& records;
    static rules::PlayerData& playerData;
    static rules::PlayerMatrixData& playerMatrixData;
    static rules::PlayerBombMatrixData& playerBombMatrixData;

    // Creates the manager on the first call of a launch (reading both switches from the store).
    static BrovikGameManage* getInstance();
    // Reads both switches from the store again.
    static void initGame();

    // Plays an effect once, unless sound is switched off.
    static void playSoundEffect(std::string file);
    // Restarts the background music; the music switch only sets its volume (0.2 or 0).
    static void playMusic(std::string file, bool loop);

    static void loadData();
    static void saveData();
    static void addGameTimes(int n);
    static void setGameMaxScore(int score);
    static void setBombGameMaxScore(int score);
    static bool validMatrixData();
    static void resetMatrixData();
    static bool validBombMatrixData();
    static void resetBombMatrixData();

    // Daily sign-in: due when never signed in, or when the year, day or month (each on its
    // own) is later than the stored one.
    static bool checkSignInTime();
    static void writeSignInTime();
    static bool needResetSignInStep();
    static void resetSignInStep();
    // Daily lottery draw: due when the year, month or day is later than the stored one.
    static bool checkChoujiangTime();
    static void writeChoujiangTime();

    // Saves the running scene as "<name>.png" or "<name>.jpg" in the writable directory and
    // calls `done` with the full path on the next frame. Other names do nothing.
    static void saveScreenshot(const std::string& fileName,
                               const std::function<void(const std::string&)>& done);

    // The store the records are kept in: the settings store unless a test overrides it
    // (eng::ScopedOverride<rules::RecordStore>).
    static rules::RecordStore& recordStore();

    // Today's date for the daily tracking: the local date unless a test overrides it
    // (eng::ScopedOverride<BrovikGameManage::DateSource>).
    using DateSource = std::function<std::tm()>;

    // The record link a game screen gives its game: the records, their store, and on the
    // desktop the local leaderboard with today's date.
    static rules::RecordLink recordLink();
    // Today (the date source's) as year * 10000 + month * 100 + day.
    static std::int32_t todayAsNumber();

private:
    BrovikGameManage() = default;
    static std::tm today();
};

template <>
struct eng::ServiceSlot<rules::RecordStore> {
    using Value = rules::RecordStore*; // not owned; nullptr: the settings store
    static Value exchange(Value store);
};

template <>
struct eng::ServiceSlot<BrovikGameManage::DateSource> {
    using Value = BrovikGameManage::DateSource; // empty: the local date
    static Value exchange(Value source);
};
