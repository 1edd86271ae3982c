/*
 * Draws quads and meshes on a headless renderer and compares single pixels of the result. A case
 * opens a frame with a clear colour, draws, then ends the frame before reading it back, mostly
 * through frame(). Neighbouring draws that share a texture are joined into one geometry call, and
 * some cases count those calls. Design units have y pointing up while pixel rows count from the
 * top, so with the default mapping design height y is found in row 63 - y of the 64-pixel window.
 */
#include "engine/render/Renderer.h"

#include "engine/render/Image.h"
#include "engine/render/Texture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace eng {
namespace {

// The software renderer's blending rounds a little differently from exact arithmetic.
std::string rendererKind(const ::testing::TestParamInfo<bool>& software) {
    // gtest appends this to the test name, so a failure says which renderer it came from instead
    // of giving an index.
    return software.param ? "Software" : "Accelerated";
}

constexpr int kTolerance = 2;

constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kHalfRed{255, 0, 0, 128};
constexpr Color4B kWhite{255, 255, 255, 255};

// Gives null when no renderer can be made, so callers assert on the result before using it.
std::unique_ptr<Renderer> headless(int w, int h, bool software) {
    RendererOptions options;
    options.headless = true;
    options.software = software;
    options.widthPx = w;
    options.heightPx = h;
    return Renderer::create(options);
}

// Corners of an axis-aligned rectangle in design units, texture covering it the right way up.
std::array<Vertex, 4> rectangle(float x0, float y0, float x1, float y1, Color4B colour) {
    return {{{{x0, y0}, colour, {0, 1}},
             {{x1, y0}, colour, {1, 1}},
             {{x1, y1}, colour, {1, 0}},
             {{x0, y1}, colour, {0, 0}}}};
}

::testing::AssertionResult near(Color4B actual, Color4B expected) {
    // Alpha is not compared, so the alpha of an expected colour has no effect here.
    const auto off = [](int a, int b) { return a - b > kTolerance || b - a > kTolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b)) {
        return ::testing::AssertionFailure()
               << "got (" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b)
               << ") want (" << int(expected.r) << "," << int(expected.g) << "," << int(expected.b)
               << ") within " << kTolerance;
    }
    return ::testing::AssertionSuccess();
}

// Every case runs on the software renderer (repeatable pixels) and on the accelerated one
// (on this machine llvmpipe through OpenGL), whose render targets and blending SDL implements
// differently.
class RendererTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        renderer = headless(64, 64, GetParam());
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
    }

    // Ends the frame, then reads it. ASSERT macros return without a value and cannot be used in a
    // function that returns an Image, so a failed read is recorded with EXPECT and gives an empty
    // picture.
    Image frame() {
        renderer->endFrame(false);
        auto image = renderer->readPixels();
        EXPECT_TRUE(image.has_value());
        return image ? *image : Image{};
    }

    std::unique_ptr<Renderer> renderer;
};

TEST_P(RendererTest, HeadlessRendererHasTheAskedSizeAndKind) {
    // Which backend an accelerated renderer gets depends on the machine, so only the software one
    // is checked by name.
    if (GetParam()) {
        EXPECT_TRUE(renderer->isSoftware());
        EXPECT_EQ(renderer->backendName(), "software");
    }
    EXPECT_EQ(renderer->outputSizePixels(), Size(64, 64));
}

TEST_P(RendererTest, HalfOpaqueQuadBlendsOverTheClearColourWhereTheMappingPutsIt) {
    // Two pixels per design unit, y up: design (8,4)-(24,12) covers pixel columns 16..47 and
    // rows 40..55 (counted from the top).
    renderer->setDesignToPixels(AffineTransform::translation(0, 64) *
                                AffineTransform::scaling(2, -2));
    renderer->beginFrame(kBlue);
    renderer->drawQuad(nullptr, rectangle(8, 4, 24, 12, kHalfRed));
    const Image image = frame();
    ASSERT_EQ(image.width, 64);
    ASSERT_EQ(image.height, 64);

    // Alpha 128 of 255 is about 0.502, so red becomes 255 * 0.502 = 128 and the blue beneath keeps
    // 255 * 0.498 = 127.
    const Color4B blended{128, 0, 127, 255};
    // The first and last points lie one pixel inside opposite corners, and the points around the
    // quad below are two pixels outside its edges, so a shift of a few pixels fails.
    EXPECT_TRUE(near(image.pixelAt(17, 41), blended));
    EXPECT_TRUE(near(image.pixelAt(32, 48), blended));
    EXPECT_TRUE(near(image.pixelAt(46, 54), blended));
    // Outside on every side, including the mirrored place a wrong y flip would pick.
    for (const auto& [x, y] : {std::pair{14, 48}, {49, 48}, {32, 38}, {32, 57}, {32, 16}}) {
        // Without the flip the quad would cover rows 8..23, and (32,16) lies in the middle of
        // those.
        EXPECT_TRUE(near(image.pixelAt(x, y), kBlue)) << x << "," << y;
    }
}

TEST_P(RendererTest, TexturedQuadShowsThePictureUprightAndModulatedByVertexColour) {
    // A 4 x 4 picture, each 2 x 2 quadrant one colour.
    Image picture = Image::filled(4, 4, kRed);
    const Color4B green{0, 255, 0, 255};
    const Color4B yellow{255, 255, 0, 255};
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Red stays in the top left only, with green to its right, white below it and yellow
            // diagonally across. Four different colours make a mirrored or turned picture show.
            if (x >= 2) {
                picture.setPixel(x, y, y < 2 ? green : yellow);
            } else if (y >= 2) {
                picture.setPixel(x, y, kWhite);
            }
        }
    }
    auto texture = Texture::fromImage(picture, "quadrants");
    ASSERT_NE(texture, nullptr);

    renderer->beginFrame({0, 0, 0, 255});
    // Left half: the picture as it is; right half: at half opacity over black.
    renderer->drawQuad(texture.get(), rectangle(0, 0, 32, 32, kWhite));
    // The vertex alpha multiplies the texture's: 255 * 128 / 255 = 128 over black, so red is
    // expected as (128,0,0) and yellow as (128,128,0).
    renderer->drawQuad(texture.get(), rectangle(32, 0, 64, 32, {255, 255, 255, 128}));
    const Image image = frame();

    // The picture's top-left (red) shows at the quad's top-left: pixel rows 32..63.
    EXPECT_TRUE(near(image.pixelAt(6, 38), kRed));
    // The points stay clear of the quadrant borders at column 16 and row 48, where enlarging 4
    // texels to 32 pixels may mix neighbours.
    EXPECT_TRUE(near(image.pixelAt(25, 38), green));
    EXPECT_TRUE(near(image.pixelAt(6, 57), kWhite));
    EXPECT_TRUE(near(image.pixelAt(25, 57), yellow));
    EXPECT_TRUE(near(image.pixelAt(32 + 6, 38), {128, 0, 0, 255}));
    EXPECT_TRUE(near(image.pixelAt(32 + 25, 57), {128, 128, 0, 255}));
    EXPECT_TRUE(near(image.pixelAt(16, 16), {0, 0, 0, 255}));
}

TEST_P(RendererTest, ConsecutiveDrawsWithOneTextureShareACall) {
    auto a = Texture::fromImage(Image::filled(2, 2, kRed), "a");
    auto b = Texture::fromImage(Image::filled(2, 2, {0, 255, 0, 255}), "b");
    renderer->beginFrame({0, 0, 0, 255});
    renderer->drawQuad(a.get(), rectangle(0, 0, 8, 8, kWhite));
    renderer->drawQuad(a.get(), rectangle(10, 0, 18, 8, kWhite));
    renderer->drawQuad(a.get(), rectangle(20, 0, 28, 8, kWhite));
    renderer->drawQuad(b.get(), rectangle(30, 0, 38, 8, kWhite));
    renderer->drawQuad(nullptr, rectangle(40, 0, 48, 8, kBlue));
    renderer->drawQuad(nullptr, rectangle(50, 0, 58, 8, kBlue));
    const Image image = frame();

    // Six draws form three runs: three quads with a, one with b, two without a texture. Having no
    // texture counts as a state of its own that can be shared.
    EXPECT_EQ(renderer->geometryCallsThisFrame(), 3);
    const Color4B expected[] = {kRed, kRed, kRed, {0, 255, 0, 255}, kBlue, kBlue};
    // Quad i covers columns 10i to 10i + 7, so 10i + 4 is inside it and 10i + 9 in the gap after
    // it. Row 60 is design height 3. Checking the gaps shows that joined quads stay separate
    // shapes.
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(near(image.pixelAt(10 * i + 4, 60), expected[i])) << "quad " << i;
        EXPECT_TRUE(near(image.pixelAt(10 * i + 9, 60), {0, 0, 0, 255})) << "gap " << i;
    }
}

TEST_P(RendererTest, ManyQuadsFromOnePrebuiltArrayAreOneCall) {
    auto texture = Texture::fromImage(Image::filled(2, 2, kWhite), "white");
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    for (int row = 0; row < 8; ++row) {
        for (int col = 0; col < 8; ++col) {
            // Indices count from the start of the whole array, so each quad adds the number of
            // vertices before it. The second quad has base 4 and gives 4, 5, 6, 4, 6, 7.
            const int base = static_cast<int>(vertices.size());
            const auto x = static_cast<float>(col * 8);
            const auto y = static_cast<float>(row * 8);
            for (const Vertex& v : rectangle(x, y, x + 6, y + 6, kRed)) {
                vertices.push_back(v);
            }
            // Two triangles that share the diagonal from corner 0 to corner 2.
            for (int i : {0, 1, 2, 0, 2, 3}) {
                indices.push_back(base + i);
            }
        }
    }
    renderer->beginFrame({0, 0, 0, 255});
    renderer->drawTriangles(texture.get(), vertices, indices);
    const Image image = frame();

    EXPECT_EQ(renderer->geometryCallsThisFrame(), 1);
    for (int row = 0; row < 8; ++row) {
        for (int col = 0; col < 8; ++col) {
            // Cells are 8 units wide and quads 6, so offset 3 is inside a quad and offset 7 in the
            // gap. For the first cell these are pixels (3,60) and (7,56).
            EXPECT_TRUE(near(image.pixelAt(col * 8 + 3, 63 - (row * 8 + 3)), kRed));
            EXPECT_TRUE(near(image.pixelAt(col * 8 + 7, 63 - (row * 8 + 7)), {0, 0, 0, 255}));
        }
    }
}

TEST_P(RendererTest, MalformedMeshesDrawNothing) {
    const auto quad = rectangle(0, 0, 64, 64, kRed);
    // Four vertices allow indices 0 to 3, so 4 is just one past the end.
    const std::vector<int> outOfRange = {0, 1, 4};
    const std::vector<int> negative = {0, -1, 2};
    // The first three indices would make a good triangle, but a count that is no multiple of three
    // refuses the whole mesh.
    const std::vector<int> notTriangles = {0, 1, 2, 3};

    renderer->beginFrame(kBlue);
    renderer->drawTriangles(nullptr, quad, outOfRange);
    renderer->drawTriangles(nullptr, quad, negative);
    renderer->drawTriangles(nullptr, quad, notTriangles);
    renderer->drawTriangles(nullptr, quad); // four vertices are not whole triangles
    renderer->drawTriangles(nullptr, std::span<const Vertex>{}, outOfRange);
    const Image image = frame();

    // A mesh is refused before it becomes a geometry call, so nothing was counted.
    EXPECT_EQ(renderer->geometryCallsThisFrame(), 0);
    EXPECT_TRUE(near(image.pixelAt(10, 50), kBlue));
    EXPECT_TRUE(near(image.pixelAt(50, 10), kBlue));
}

TEST_P(RendererTest, TexturesOutliveTheirRendererAndWorkWithTheNext) {
    // The texture is created while no renderer exists, so it has to keep its pixels itself and can
    // get an SDL texture only once it is drawn.
    renderer.reset();
    auto texture = Texture::fromImage(Image::filled(2, 2, kRed), "survivor");
    ASSERT_NE(texture, nullptr);
    for (int round = 0; round < 2; ++round) {
        // In the second round the new renderer is created before the assignment destroys the old
        // one, so for a moment both exist.
        renderer = headless(16, 16, GetParam());
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        renderer->beginFrame(kBlue);
        renderer->drawQuad(texture.get(), rectangle(0, 0, 16, 16, kWhite));
        renderer->endFrame(false);
        const auto image = renderer->readPixels();
        ASSERT_TRUE(image.has_value());
        EXPECT_TRUE(near(image->pixelAt(8, 8), kRed)) << "round " << round;
        // The next round replaces the renderer while the texture still holds an SDL texture
        // of it, which SDL frees with the renderer (RendererRegistryTest covers the guard).
    }
    // The renderer goes first on purpose: destroying the texture afterwards must not free an SDL
    // texture that is already gone.
    renderer.reset();
    texture.reset();
}

INSTANTIATE_TEST_SUITE_P(SoftwareAndAccelerated, RendererTest, ::testing::Bool(), rendererKind);

} // namespace
} // namespace eng
