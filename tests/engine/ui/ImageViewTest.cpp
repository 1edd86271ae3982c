/*
 * Checks how an image view finds, sizes and draws its picture, taken either from a registered
 * frame or from a file on disk. Each test builds a view, loads a picture by name and compares the
 * content size, and in some tests the recorded draw, with the expected values. By default the size
 * follows the picture; once a size is fixed, the picture is stretched to it instead.
 */
#include "engine/ui/ImageView.h"

#include "engine/platform/TestSupport.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiTestSupport.h"

#include <gtest/gtest.h>

namespace eng::test {
namespace {

using ImageViewTest = UiTest;

TEST_F(ImageViewTest, ShowsAFrameAtItsSize) {
    const auto frame = registerFrame("quitgame.png", 120, 40);
    auto image = ImageView::create("quitgame.png");
    image->setPosition(100, 100);
    scene->addChild(image);
    EXPECT_EQ(image->getContentSize(), Size(120, 40));

    RecordingSink sink;
    director().drawScene(sink);
    ASSERT_EQ(sink.draws.size(), 1u);
    EXPECT_EQ(sink.draws[0].texture, frame->texture.get());
    // The view is centred on its position: 100 ± 60 across and 100 ± 20 up give (40, 80) and (160,
    // 120).
    expectNear(sink.draws[0].vertices[0].position, {40, 80});
    expectNear(sink.draws[0].vertices[2].position, {160, 120});
}

TEST_F(ImageViewTest, ShowsAPictureFile) {
    TempDir dir;
    const std::string path = (dir.path() / "logo.png").string();
    ASSERT_TRUE(Image::filled(8, 4, {0, 255, 0, 255}).savePng(path));

    auto image = ImageView::create();
    EXPECT_TRUE(image->loadTexture(path, TextureKind::File));
    ASSERT_NE(image->getPicture(), nullptr);
    EXPECT_EQ(image->getPicture()->texture->pixelAt(0, 0), Color4B(0, 255, 0, 255));
    EXPECT_EQ(image->getContentSize(), Size(8, 4));

    // The kind decides where the name is looked up: the same path that loaded as a file fails as a
    // frame.
    EXPECT_FALSE(image->loadTexture(path, TextureKind::Frame)) << "no frame has that name";
}

TEST_F(ImageViewTest, AMissingPictureShowsNothing) {
    registerFrame("a.png", 10, 10);
    auto image = ImageView::create("a.png");
    scene->addChild(image);
    EXPECT_FALSE(image->loadTexture("missing.png"));
    EXPECT_FALSE(image->loadTexture("missing.png", TextureKind::File));
    EXPECT_EQ(image->getPicture(), nullptr);
    EXPECT_EQ(image->getContentSize(), Size(0, 0));
    RecordingSink sink;
    director().drawScene(sink);
    EXPECT_TRUE(sink.draws.empty());

    // An empty name counts as success, unlike a missing one, though the view shows nothing in
    // either case.
    EXPECT_TRUE(image->loadTexture("")) << "no picture asked for, none shown";
}

TEST_F(ImageViewTest, AFixedSizeStretchesThePicture) {
    registerFrame("a.png", 10, 10);
    registerFrame("b.png", 30, 5);
    auto image = ImageView::create();
    image->setSizeFollowsContent(false);
    image->setContentSize({50, 20});
    // With the anchor at (0, 0) and the position left at the origin, the quad runs from (0, 0) to
    // exactly the fixed size.
    image->setAnchorPoint({0, 0});
    image->loadTexture("a.png");
    scene->addChild(image);
    EXPECT_EQ(image->getContentSize(), Size(50, 20));
    image->loadTexture("b.png");
    EXPECT_EQ(image->getContentSize(), Size(50, 20));

    RecordingSink sink;
    director().drawScene(sink);
    ASSERT_EQ(sink.draws.size(), 1u);
    expectNear(sink.draws[0].vertices[0].position, {0, 0});
    expectNear(sink.draws[0].vertices[2].position, {50, 20});
}

} // namespace
} // namespace eng::test
