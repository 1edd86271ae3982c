#pragma once

#include "app/manager/BrovikGameManage.h"

#include "engine/app/UserSettings.h"
#include "engine/sound/AudioEngine.h"
#include "engine/sound/SilentAudioEngine.h"
#include "engine/storage/SettingsStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

// A fresh settings file in a temporary folder, the silent sound engine, and the manager's
// statics back at their process-start values; everything restored afterwards.
class ManagerFixture : public testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("brovik-manager-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        reopenSettings();
        auto silent = std::make_unique<eng::SilentAudioEngine>();
        audio_ = silent.get();
        previousAudio_ = eng::setAudioEngine(std::move(silent));
        BrovikGameManage::records = rules::GameRecords{};
        BrovikGameManage::SoundOn = true;
        BrovikGameManage::MusicOn = true;
        BrovikGameManage::setDateSource({});
    }

    void TearDown() override {
        BrovikGameManage::setDateSource({});
        eng::setAudioEngine(std::move(previousAudio_));
        eng::UserSettings::close();
        std::filesystem::remove_all(dir_);
    }

    // Closes the settings store and opens the same file again, as a new launch would.
    void reopenSettings() {
        eng::UserSettings::close();
        eng::UserSettings::install(eng::SettingsStore::open(dir_ / "settings.db"));
    }

    eng::SettingsStore& settings() { return eng::UserSettings::get(); }
    eng::SilentAudioEngine& audio() { return *audio_; }

private:
    std::filesystem::path dir_;
    eng::SilentAudioEngine* audio_ = nullptr;
    std::unique_ptr<eng::AudioEngine> previousAudio_;
};
