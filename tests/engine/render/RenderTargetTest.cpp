/*
 * Draws a small scene into an off-screen target and checks it as an image read back, beside a
 * window that must stay untouched, and as a file saved and loaded again. The fixture builds the
 * renderer, the target and a writable directory inside a temporary one, and drawScene draws
 * between the target's begin and end. Saved names are resolved against the writable path held by
 * the FileUtils singleton, so each test sets that path and takes it back. The file format cases
 * need only the software renderer, the others run on both kinds.
 */
#include "engine/render/RenderTarget.h"

#include "support/TempDir.h"

#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace eng {
namespace {

std::string rendererKind(const ::testing::TestParamInfo<bool>& software) {
    return software.param ? "Software" : "Accelerated";
}

constexpr int kTolerance = 2;      // software blending and (un)premultiplying round
constexpr int kJpegTolerance = 24; // JPEG is lossy, more so at colour edges

constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kHalfRed{255, 0, 0, 128};
constexpr Color4B kWhite{255, 255, 255, 255};

// Corners run from (x0, y0) around the rectangle. Texture v is 1 at y0 and 0 at y1, which puts the
// picture's top row at the larger y.
std::array<Vertex, 4> rectangle(float x0, float y0, float x1, float y1, Color4B colour) {
    return {{{{x0, y0}, colour, {0, 1}},
             {{x1, y0}, colour, {1, 1}},
             {{x1, y1}, colour, {1, 0}},
             {{x0, y1}, colour, {0, 0}}}};
}

::testing::AssertionResult near(Color4B actual, Color4B expected, int tolerance) {
    // The channels arrive as int, so a difference can go below zero. With tolerance 2 and 128
    // wanted, 126 to 130 pass and 125 or 131 fail.
    const auto off = [tolerance](int a, int b) { return a - b > tolerance || b - a > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b) ||
        off(actual.a, expected.a)) {
        return ::testing::AssertionFailure()
               << "got (" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b) << ","
               << int(actual.a) << ") want (" << int(expected.r) << "," << int(expected.g) << ","
               << int(expected.b) << "," << int(expected.a) << ") within " << tolerance;
    }
    return ::testing::AssertionSuccess();
}

// The renderer kind is a constructor argument, not GetParam(), so suites with different parameter
// types can share this fixture.
class RenderTargetFixture : public ::testing::Test {
protected:
    explicit RenderTargetFixture(bool software) : software_(software) {}

    void SetUp() override {
        RendererOptions options;
        options.headless = true;
        options.software = software_;
        options.widthPx = 32;
        options.heightPx = 32;
        renderer = Renderer::create(options);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        target = RenderTarget::create(*renderer, 32, 32);
        ASSERT_NE(target, nullptr) << SDL_GetError();
        // The tests append file names straight to this path, hence the slash. The directory sits
        // one level below the temporary root, so a name that climbs out with "../" would land
        // where the test can look for it.
        writable = std::filesystem::path(dir.file("data")).string() + "/";
        FileUtils::getInstance().setWritablePath(writable);
    }
    // The singleton outlives the test, so this test's directory must not stay set for the next
    // one.
    void TearDown() override { FileUtils::getInstance().setWritablePath(""); }

    // Transparent background; opaque green left half, half-transparent red in the top right
    // quarter, nothing in the bottom right.
    void drawScene() {
        target->begin({0, 0, 0, 0});
        renderer->drawQuad(nullptr, rectangle(0, 0, 16, 32, kGreen));
        renderer->drawQuad(nullptr, rectangle(16, 16, 32, 32, kHalfRed));
        target->end();
    }

    bool software_;
    // Members are destroyed in reverse order: the target goes before the renderer it was created
    // from, and both before the temporary directory. Keep this order when adding members.
    TempDir dir;
    std::string writable;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<RenderTarget> target;
};

// On the software renderer and on the accelerated one, whose targets SDL implements differently.
class RenderTargetTest : public RenderTargetFixture, public ::testing::WithParamInterface<bool> {
protected:
    RenderTargetTest() : RenderTargetFixture(GetParam()) {}
};

INSTANTIATE_TEST_SUITE_P(SoftwareAndAccelerated, RenderTargetTest, ::testing::Bool(), rendererKind);

TEST_P(RenderTargetTest, DrawsOffScreenAndGivesStraightAlpha) {
    renderer->beginFrame(kWhite);
    drawScene();
    const auto image = target->image();
    ASSERT_TRUE(image.has_value());
    ASSERT_EQ(image->width, 32);
    ASSERT_EQ(image->height, 32);
    EXPECT_TRUE(near(image->pixelAt(8, 16), kGreen, kTolerance));
    // Pixel rows count from the top, so row 8 is in the upper half. Straight alpha keeps red at
    // 255 beside alpha 128; premultiplied it would read 128 and fail.
    EXPECT_TRUE(near(image->pixelAt(24, 8), kHalfRed, kTolerance));
    // Only alpha is checked, as the colour of a fully transparent pixel does not show.
    EXPECT_EQ(image->pixelAt(24, 24).a, 0);

    // The window was not drawn on, and drawing goes to it again after end().
    renderer->drawQuad(nullptr, rectangle(0, 0, 32, 32, {0, 0, 255, 255}));
    renderer->endFrame(false);
    const auto window = renderer->readPixels();
    ASSERT_TRUE(window.has_value());
    EXPECT_TRUE(near(window->pixelAt(8, 16), {0, 0, 255, 255}, kTolerance));
    // Had end() left drawing redirected, the blue quad would have covered the green here.
    EXPECT_TRUE(near(target->image()->pixelAt(8, 16), kGreen, kTolerance));
}

TEST_P(RenderTargetTest, EndRestoresTheDesignMapping) {
    // This maps y = 0 to row 32 and y = 32 to row 0, so d is -1 and ty is 32. The scaling set
    // between begin and end has 3 and 0 there, so neither check can pass by chance.
    const AffineTransform before =
        AffineTransform::translation(0, 32) * AffineTransform::scaling(1, -1);
    renderer->setDesignToPixels(before);
    target->begin({0, 0, 0, 0});
    renderer->setDesignToPixels(AffineTransform::scaling(3, 3));
    target->end();
    EXPECT_EQ(renderer->designToPixels().d, before.d);
    EXPECT_EQ(renderer->designToPixels().ty, before.ty);
}

// One way of saving the scene, with the colours expected back from the file.
struct SaveCase {
    const char* file;
    ImageFormat format;
    bool alpha;
    int tolerance;
    Color4B topRight;    // half-transparent red as written
    Color4B bottomRight; // untouched transparent black as written
};

class RenderTargetSaveTest : public RenderTargetFixture,
                             public ::testing::WithParamInterface<SaveCase> {
protected:
    RenderTargetSaveTest() : RenderTargetFixture(true) {}
};

TEST_P(RenderTargetSaveTest, WritesAReadablePictureInTheWritableDirectory) {
    const SaveCase& c = GetParam();
    drawScene();
    ASSERT_TRUE(target->saveToFile(c.file, c.format, c.alpha));

    const auto loaded = Image::load(writable + c.file);
    ASSERT_TRUE(loaded.has_value());
    ASSERT_EQ(loaded->width, 32);
    ASSERT_EQ(loaded->height, 32);
    // The sample points keep well away from the colour edges at 16, where JPEG strays furthest.
    EXPECT_TRUE(near(loaded->pixelAt(6, 16), kGreen, c.tolerance));
    EXPECT_TRUE(near(loaded->pixelAt(26, 6), c.topRight, c.tolerance));
    EXPECT_TRUE(near(loaded->pixelAt(26, 26), c.bottomRight, c.tolerance));
}

// Without alpha the half-transparent red comes back as full red (255,0,0), not darkened to 128 as
// blending over black would make it. JPEG cannot store alpha, so asking for it there gives the
// same colours as the opaque PNG. Nothing here creates shots/deeper, so saving has to.
INSTANTIATE_TEST_SUITE_P(
    Formats, RenderTargetSaveTest,
    ::testing::Values(
        SaveCase{"shot.png", ImageFormat::Png, true, kTolerance, kHalfRed, {0, 0, 0, 0}},
        SaveCase{
            "opaque.png", ImageFormat::Png, false, kTolerance, {255, 0, 0, 255}, {0, 0, 0, 255}},
        SaveCase{"shots/deeper/shot.jpg",
                 ImageFormat::Jpeg,
                 true,
                 kJpegTolerance,
                 {255, 0, 0, 255},
                 {0, 0, 0, 255}}));

TEST_P(RenderTargetTest, RefusesNamesThatLeaveTheWritableDirectory) {
    drawScene();
    // A ".." is refused even where the path would end up inside, as in
    // "a/../inside-but-refused.png", while a leading "./" is accepted below. The empty name and
    // "folder/" name no file.
    const std::string escaping[] = {
        "",
        "/tmp/brovik-escape.png",
        dir.file("absolute.png"),
        "../escape.png",
        "a/../../escape.png",
        "a/../inside-but-refused.png",
        "..",
        "folder/",
    };
    for (const std::string& name : escaping) {
        EXPECT_FALSE(target->saveToFile(name, ImageFormat::Png, true)) << name;
    }
    // Seen from the data directory, both "../escape.png" and "a/../../escape.png" lead to this
    // place.
    EXPECT_FALSE(std::filesystem::exists(dir.file("escape.png")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("absolute.png")));
    EXPECT_TRUE(target->saveToFile("./fine.png", ImageFormat::Png, true));
    EXPECT_TRUE(std::filesystem::exists(writable + "fine.png"));
}

} // namespace
} // namespace eng
