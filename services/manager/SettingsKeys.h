#pragma once

#include "rules/records/PlayerRecords.h"

#include <array>
#include <string>
#include <vector>

// Keys of the settings store that the game reads and writes besides its three records.
// All values are 32-bit integers.
namespace settings_keys {

inline constexpr const char* kSoundEffect = "soundeffect"; // 1 on, anything else off; default 1
inline constexpr const char* kSoundMusic = "soundmusic";   // same coding; default 1
inline constexpr const char* kPlayTimes = "playTimes";     // games that scored over 10000
inline constexpr const char* kRate = "rate";               // 1: never ask for a rating again
inline constexpr const char* kCancelRate = "cancelRate";   // refusals of the rating prompt

inline constexpr const char* kSignInYear = "signinyear";
inline constexpr const char* kSignInMonth = "signinmonth";
inline constexpr const char* kSignInDay = "signinday";
inline constexpr const char* kSignInWeek = "signinweek"; // -1: no sign-in yet
inline constexpr const char* kSignInStep = "signinStep"; // 0..7 in the seven-day cycle

inline constexpr const char* kLotteryYear = "choujiangyear";
inline constexpr const char* kLotteryMonth = "choujiangmonth";
inline constexpr const char* kLotteryDay = "choujiangday";
inline constexpr const char* kLotteryStep = "choujiangstep";

// Every key the game keeps in the store, its three records first. The store reads these and
// no others when it opens, so a new key is added here as well.
inline constexpr std::array kStoredKeys{
    rules::GameRecords::kPlayerKey,
    rules::GameRecords::kMatrixKey,
    rules::GameRecords::kBombMatrixKey,
    rules::Leaderboard::kKey, // the desktop's local leaderboards
    kSoundEffect,
    kSoundMusic,
    kPlayTimes,
    kRate,
    kCancelRate,
    kSignInYear,
    kSignInMonth,
    kSignInDay,
    kSignInWeek,
    kSignInStep,
    kLotteryYear,
    kLotteryMonth,
    kLotteryDay,
    kLotteryStep,
};

inline std::vector<std::string> storedKeys() {
    return {kStoredKeys.begin(), kStoredKeys.end()};
}

} // namespace settings_keys
