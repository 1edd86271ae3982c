/*
 * Takes screenshots of a one-colour scene on a headless software renderer and checks the saved
 * files and the reported paths. Set-up builds view, renderer, scene and clock in that order; shoot
 * then makes the request and advances one frame, on which the callback is expected. Names that are
 * accepted must give a readable picture, and the others neither a callback nor a file.
 */
#include "ManagerFixture.h"
#include "services/manager/BrovikGameManage.h"
#include "support/TempDir.h"

#include "engine/director/Director.h"
#include "engine/director/ManualClock.h"
#include "engine/director/View.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

#include <filesystem>
#include <optional>

// Screenshots of the running scene on a headless renderer, saved in the writable directory.
class SaveScreenshot : public ManagerFixture {
protected:
    void SetUp() override {
        ManagerFixture::SetUp();
        // A folder inside the temporary one, so a name starting with ../ would still land where
        // the test can look for it.
        eng::FileUtils::getInstance().setWritablePath(writable_.file("shots"));
        eng::Director::resetInstance();
        eng::Director& director = eng::Director::getInstance();
        director.setView(std::make_unique<eng::View>(eng::Size(72.0f, 128.0f)));
        // The view is a tenth of the design size each way (128 / 1280 = 0.1), so the pictures come
        // out at 72 x 128 pixels, not 720 x 1280.
        director.getView()->setDesignResolutionSize(720.0f, 1280.0f,
                                                    eng::ResolutionPolicy::FitHeight);
        eng::RendererOptions options;
        options.headless = true;
        options.software = true;
        options.widthPx = 72;
        options.heightPx = 128;
        auto renderer = eng::Renderer::create(options);
        ASSERT_NE(renderer, nullptr);
        director.setRenderer(std::move(renderer));
        auto scene = eng::Scene::create();
        scene->addChild(eng::LayerColor::create({200, 40, 40, 255}, 720.0f, 1280.0f));
        director.runWithScene(std::move(scene));
        clock_ = std::make_unique<eng::ManualClock>(director);
        clock_->advanceFrames(1);
    }

    void TearDown() override {
        eng::Director::resetInstance();
        eng::FileUtils::getInstance().setWritablePath("");
        ManagerFixture::TearDown();
    }

    // Asks for a screenshot and lets one frame pass; the path the callback got, if any.
    std::optional<std::string> shoot(const std::string& name) {
        std::optional<std::string> reported;
        BrovikGameManage::saveScreenshot(name, [&](const std::string& path) { reported = path; });
        EXPECT_FALSE(reported.has_value()) << "the callback comes on the next frame, not at once";
        clock_->advanceFrames(1);
        return reported;
    }

    TempDir writable_;
    std::unique_ptr<eng::ManualClock> clock_;
};

TEST_F(SaveScreenshot, PngAndJpegAreSavedAndReportedWithTheirFullPath) {
    // The name two.dots.png shows that an earlier dot does not spoil the ending.
    for (const char* name : {"shot.png", "shot.jpg", "two.dots.png"}) {
        const auto path = shoot(name);
        ASSERT_TRUE(path.has_value()) << name;
        EXPECT_EQ(*path, eng::FileUtils::getInstance().getWritablePath() + name);
        const auto image = eng::Image::load(*path);
        ASSERT_TRUE(image.has_value()) << name;
        EXPECT_EQ(image->width, 72);
        EXPECT_EQ(image->height, 128);
        // The layer fills the whole design area, so the middle pixel has its colour; the margin of
        // 24 leaves room for JPEG loss.
        const auto centre = image->pixelAt(36, 64);
        EXPECT_NEAR(centre.r, 200, 24) << name;
        EXPECT_NEAR(centre.g, 40, 24) << name;
    }
}

TEST_F(SaveScreenshot, OtherNamesDoNothingAndNeverCallBack) {
    // A name leaving the writable directory is refused like a wrong extension.
    for (const char* name : {"shot", "shot.PNG", "shot.jpeg", "shot.png.bak", "../shot.png"}) {
        EXPECT_FALSE(shoot(name).has_value()) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(writable_.path() / "shot.png"));
    const auto shots = writable_.path() / "shots";
    // The folder may not have been made at all, and is_empty throws on a path that does not exist,
    // so existence is asked first.
    EXPECT_TRUE(!std::filesystem::exists(shots) || std::filesystem::is_empty(shots));
}
