#pragma once

#include "services/manager/BrovikGameManage.h"
#include "services/manager/ProcessState.h"
#include "support/RecordingAudioEngine.h"
#include "support/TempDir.h"

#include "engine/app/UserSettings.h"
#include "engine/base/ScopedOverride.h"
#include "engine/director/EngineReset.h"
#include "engine/sound/AudioEngine.h"
#include "engine/storage/SettingsStore.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

// A fresh settings file in a temporary folder, the silent sound engine, and the process state
// and the engine's caches as a new process has them (reset again at the end); the services
// put back afterwards.
class ManagerFixture : public testing::Test {
protected:
    void SetUp() override {
        reopenSettings();
        ProcessState::reset();
        eng::resetEngine();
    }

    void TearDown() override {
        eng::resetEngine();
        ProcessState::reset();
        today_.reset();
        settings_.reset();
    }

    // Closes the settings store and opens the same file again, as a new launch would.
    void reopenSettings() {
        settings_.reset();
        settings_.emplace(eng::SettingsStore::open(dir_.path() / "settings.db"));
    }

    // From now on the manager's today is `day`.
    void setToday(const std::tm& day) {
        day_ = day;
        if (!today_) {
            today_.emplace([this] { return day_; });
        }
    }

    eng::SettingsStore& settings() { return eng::UserSettings::get(); }
    RecordingAudioEngine& audio() { return static_cast<RecordingAudioEngine&>(eng::audio()); }

private:
    TempDir dir_;
    const eng::ScopedOverride<eng::AudioEngine> silent_{std::make_unique<RecordingAudioEngine>()};
    std::optional<eng::ScopedOverride<eng::SettingsStore>> settings_;
    std::tm day_{};
    std::optional<eng::ScopedOverride<BrovikGameManage::DateSource>> today_;
};
