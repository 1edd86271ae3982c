#pragma once

#include "services/manager/BrovikGameManage.h"
#include "support/TempDir.h"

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
    }

    // Closes the settings store and opens the same file again, as a new launch would.
    void reopenSettings() {
        eng::UserSettings::close();
        eng::UserSettings::install(eng::SettingsStore::open(dir_.path() / "settings.db"));
    }

    eng::SettingsStore& settings() { return eng::UserSettings::get(); }
    eng::SilentAudioEngine& audio() { return *audio_; }

private:
    TempDir dir_;
    eng::SilentAudioEngine* audio_ = nullptr;
    std::unique_ptr<eng::AudioEngine> previousAudio_;
};
