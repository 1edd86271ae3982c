#pragma once

#include "rules/PendingTileManager.h"
#include "services/headless/HeadlessSession.h"
#include "services/manager/BrovikGameManage.h"
#include "services/manager/GameEnvironment.h"
#include "services/manager/ProcessState.h"
#include "support/RecordingAudioEngine.h"
#include "support/TempDir.h"

#include "engine/app/UserSettings.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/ScopedOverride.h"
#include "engine/director/Director.h"
#include "engine/director/EngineReset.h"
#include "engine/director/ManualClock.h"
#include "engine/director/View.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/sound/AudioEngine.h"
#include "engine/storage/SettingsStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

// What a launched game gives the screens, without a window: a headless session (a director on
// the manual clock with a 1080 x 1920 frame, the game's assets, a temporary data folder) with
// a settings file opened there, the recording sound engine, a built shape catalogue and a
// fixed seed. The process state starts as a launch leaves it (ProcessState::reset) and the
// engine's caches empty (eng::resetEngine), and both are reset again at the end; the paths,
// the sound engine and the settings store go back afterwards.
class ScreenFixture : public testing::Test {
protected:
    void SetUp() override {
        eng::resetEngine();
        HeadlessOptions options;
        options.resourceRoot = BROVIK_SOURCE_DIR;
        options.dataDir = dir_.path().string();
        options.audio = std::make_unique<RecordingAudioEngine>();
        session_.emplace(std::move(options));
        reopenSettings();

        ProcessState::reset();
        auto& catalogue = ProcessState::get().catalogue;
        catalogue = std::make_unique<PendingTileManager>();
        catalogue->build();
        gEnv->tileManager = catalogue.get();
        std::srand(12345);

        (void)eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile("elements.plist");
        (void)eng::ArmatureDataManager::getInstance().addArmatureFileInfo(
            "brovikxiaochu.ExportJson");
        (void)eng::ArmatureDataManager::getInstance().addArmatureFileInfo("bombtexiao.ExportJson");

        useFrame(1080, 1920);
    }

    void TearDown() override {
        eng::resetEngine();
        ProcessState::reset();
        settings_.reset();
        session_.reset();
    }

    // A fresh director with a view of this frame; offsetY as the launch sets it.
    void useFrame(int width, int height) {
        session_->useFrame(width, height);
        eng::View& view = *eng::Director::getInstance().getView();
        const bool tall = static_cast<float>(height) / static_cast<float>(width) > 1.8f;
        view.setDesignResolutionSize(720.0f, 1280.0f,
                                     tall ? eng::ResolutionPolicy::FitWidth
                                          : eng::ResolutionPolicy::FitHeight);
        BrovikGameManage::offsetY = tall ? (view.getVisibleSize().height - 1280.0f) * 0.5f : 0.0f;
    }

    // Runs a new scene holding `layer` at once and lets one frame pass so that it is running.
    template <class Layer>
    Layer* show(eng::RefPtr<Layer> layer) {
        Layer* raw = layer.get();
        auto scene = eng::Scene::create();
        scene->addChild(std::move(layer));
        eng::Director::getInstance().runWithScene(std::move(scene));
        frames(1);
        return raw;
    }

    // Closes the settings store and opens the same file again, as a relaunch would.
    void reopenSettings() {
        settings_.reset();
        settings_.emplace(eng::SettingsStore::open(dir_.path() / "settings.db"));
    }

    void frames(int n) { session_->clock().advanceFrames(n); }
    void seconds(double s) { session_->clock().advanceSeconds(s); }
    eng::EventDispatcher& input() { return eng::Director::getInstance().getEventDispatcher(); }
    RecordingAudioEngine& audio() const { return static_cast<RecordingAudioEngine&>(eng::audio()); }
    PendingTileManager& catalogue() { return *ProcessState::get().catalogue; }

    // The effects played so far, in order.
    std::vector<std::string> effectsPlayed() const {
        std::vector<std::string> names;
        for (const AudioCall& call : audio().calls()) {
            if (call.operation == "playEffect") {
                names.push_back(std::get<std::string>(call.args.at(0)));
            }
        }
        return names;
    }

private:
    TempDir dir_;
    std::optional<HeadlessSession> session_;
    std::optional<eng::ScopedOverride<eng::SettingsStore>> settings_;
};
