/*
 * Exercises the static game manager through its stored settings, its calls to the sound engine and
 * its idea of today's date. The fixture supplies a fresh settings file, a recording sound engine
 * and a settable date, so a test sets a state, calls the manager and reads back flags, recorded
 * calls or keys. Reopening the settings stands for a relaunch and shows what was written to the
 * file and not just held in memory.
 */
#include "services/manager/BrovikGameManage.h"

#include "ManagerFixture.h"
#include "services/manager/SettingsKeys.h"

using Call = AudioCall;

namespace {

// tm counts years from 1900 and months from 0, so May 2026 becomes 126 and 4. The weekday is taken
// as given and not worked out from the date; a test that reads it back must pass it.
std::tm date(int year, int month, int day, int weekday = 0) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_wday = weekday;
    return t;
}

} // namespace

class GameManager : public ManagerFixture {};

TEST_F(GameManager, SwitchesReadAsOnUnlessStoredAsExactlyOne) {
    BrovikGameManage::initGame();
    EXPECT_TRUE(BrovikGameManage::SoundOn) << "fresh install";
    EXPECT_TRUE(BrovikGameManage::MusicOn);

    const std::pair<int, bool> cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
    for (auto [stored, on] : cases) {
        settings().setIntegerForKey(settings_keys::kSoundEffect, stored);
        settings().setIntegerForKey(settings_keys::kSoundMusic, stored);
        BrovikGameManage::initGame();
        EXPECT_EQ(BrovikGameManage::SoundOn, on) << stored;
        EXPECT_EQ(BrovikGameManage::MusicOn, on) << stored;
    }
}

TEST_F(GameManager, EffectsObeyTheSoundSwitch) {
    BrovikGameManage::playSoundEffect("button.mp3");
    BrovikGameManage::SoundOn = false;
    BrovikGameManage::playSoundEffect("movefail.mp3");
    const std::vector<Call> expected = {
        {"playEffect", {std::string("button.mp3"), false, 1.0f, 0.0f, 1.0f}}};
    EXPECT_EQ(audio().calls(), expected);
}

TEST_F(GameManager, MusicAlwaysPlaysAndTheSwitchOnlySetsItsVolume) {
    BrovikGameManage::playMusic("bg.mp3", true);
    BrovikGameManage::MusicOn = false;
    BrovikGameManage::playMusic("bg.mp3", true);
    // Switching music off changes the volume from 0.2 to 0 but keeps the order of stop, play and
    // volume. The track keeps running silently, which is why it still counts as playing at the
    // end.
    const std::vector<Call> expected = {
        {"stopBackgroundMusic", {false}},
        {"playBackgroundMusic", {std::string("bg.mp3"), true}},
        {"setBackgroundMusicVolume", {0.2f}},
        {"stopBackgroundMusic", {false}},
        {"playBackgroundMusic", {std::string("bg.mp3"), true}},
        {"setBackgroundMusicVolume", {0.0f}},
    };
    EXPECT_EQ(audio().calls(), expected);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
}

TEST_F(GameManager, RecordsSurviveARelaunch) {
    BrovikGameManage::playerMatrixData.setCell(9, 4);
    BrovikGameManage::playerMatrixData.setScore(120);
    BrovikGameManage::setGameMaxScore(300);
    BrovikGameManage::setBombGameMaxScore(50);
    BrovikGameManage::addGameTimes(2);

    reopenSettings();
    // Replaces the records in memory with defaults, so the values checked below can only have come
    // from the file through loadData.
    BrovikGameManage::records = rules::GameRecords{};
    BrovikGameManage::loadData();
    EXPECT_TRUE(BrovikGameManage::validMatrixData());
    EXPECT_EQ(BrovikGameManage::playerMatrixData.cell(9), 4);
    EXPECT_EQ(BrovikGameManage::playerMatrixData.score(), 120);
    EXPECT_EQ(BrovikGameManage::playerData.maxScore(), 300);
    EXPECT_EQ(BrovikGameManage::playerData.bombMaxScore(), 50);
    EXPECT_EQ(BrovikGameManage::playerData.gameTimes(), 2);

    BrovikGameManage::resetMatrixData();
    // Nothing is saved by hand between the reset and the reopening, so resetMatrixData itself has
    // to get the cleared board to the file.
    reopenSettings();
    BrovikGameManage::loadData();
    EXPECT_FALSE(BrovikGameManage::validMatrixData());
}

TEST_F(GameManager, FirstLaunchOwesASignInAndALotteryDraw) {
    setToday(date(2026, 12, 23, 3));
    EXPECT_TRUE(BrovikGameManage::checkSignInTime());
    EXPECT_TRUE(BrovikGameManage::checkChoujiangTime());
}

TEST_F(GameManager, SignInIsDueByYearDayOrMonthEachOnItsOwn) {
    setToday(date(2026, 5, 20, 3));
    BrovikGameManage::writeSignInTime();
    EXPECT_EQ(settings().getIntegerForKey(settings_keys::kSignInYear, 0), 2026);
    EXPECT_EQ(settings().getIntegerForKey(settings_keys::kSignInMonth, 0), 5);
    EXPECT_EQ(settings().getIntegerForKey(settings_keys::kSignInDay, 0), 20);
    EXPECT_EQ(settings().getIntegerForKey(settings_keys::kSignInWeek, -1), 3);

    struct Case {
        std::tm now;
        bool due;
        const char* why;
    };
    // The rows are all compared with the stored 20 May 2026, as checking does not write. One of
    // year, month or day being greater is enough: 25 April is due because 25 > 20, though its
    // month is earlier, while 10 April is greater in none.
    const Case cases[] = {
        {date(2026, 5, 20), false, "same day"},
        {date(2026, 5, 21), true, "next day, same month"},
        {date(2026, 6, 1), true, "first of the next month (month rule)"},
        {date(2026, 4, 25), true, "clock set back a month, later day (day rule)"},
        {date(2026, 4, 10), false, "clock set back: earlier month and day"},
        {date(2027, 1, 1), true, "new year"},
    };
    for (const Case& c : cases) {
        setToday(c.now);
        EXPECT_EQ(BrovikGameManage::checkSignInTime(), c.due) << c.why;
    }
}

TEST_F(GameManager, SignInStepRunsOneToSevenThenZero) {
    setToday(date(2026, 1, 1));
    // A write moves the step on by one until it is above 6, then puts 0: 6 becomes 7, while 7 and
    // 9 become 0.
    const std::pair<int, int> steps[] = {{0, 1}, {6, 7}, {7, 0}, {9, 0}};
    for (auto [before, after] : steps) {
        settings().setIntegerForKey(settings_keys::kSignInStep, before);
        // Asked before the write, which changes the step it looks at.
        EXPECT_EQ(BrovikGameManage::needResetSignInStep(), before > 6) << before;
        BrovikGameManage::writeSignInTime();
        EXPECT_EQ(settings().getIntegerForKey(settings_keys::kSignInStep, -5), after) << before;
    }
    BrovikGameManage::resetSignInStep();
    EXPECT_EQ(settings().getIntegerForKey(settings_keys::kSignInStep, -5), 0);
}

TEST_F(GameManager, LotteryDrawIsDueOncePerDay) {
    setToday(date(2026, 3, 14));
    settings().setIntegerForKey(settings_keys::kLotteryStep, 5);
    BrovikGameManage::writeChoujiangTime();
    EXPECT_FALSE(BrovikGameManage::checkChoujiangTime());
    EXPECT_EQ(settings().getIntegerForKey(settings_keys::kLotteryStep, -1), 0);
    setToday(date(2026, 3, 15));
    EXPECT_TRUE(BrovikGameManage::checkChoujiangTime());

    // The daily writes reach the file: a relaunch still knows today's draw.
    setToday(date(2026, 3, 14));
    // The date goes back to the 14th first, since on the 15th a draw is due whether or not the
    // write was kept.
    reopenSettings();
    EXPECT_FALSE(BrovikGameManage::checkChoujiangTime());
}

TEST_F(GameManager, OneInstancePerProcess) {
    BrovikGameManage* first = BrovikGameManage::getInstance();
    EXPECT_EQ(BrovikGameManage::getInstance(), first);
}
