/*
 * Checks which picture a button shows, how large it is and which touches it takes, by injecting
 * touches into the dispatcher and recording what the scene draws. The fixture registers three
 * frames of 100 × 50 and centres a button on (200, 300), so at its own size it covers x 150..250
 * and y 275..325. The touch positions and expected corners in the tests follow from that box. A
 * button finds its frames by name at the moment they are loaded, so a frame has to be registered
 * first.
 */
#include "engine/ui/Button.h"

#include "engine/render/SpriteFrame.h"
#include "engine/ui/UiTestSupport.h"

#include <gtest/gtest.h>

namespace eng::test {
namespace {

using enum TouchEventType;

class ButtonTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        normal = registerFrame("play.png", 100, 50, {200, 0, 0, 255});
        pressed = registerFrame("play_down.png", 100, 50, {0, 0, 200, 255});
        disabled = registerFrame("play_off.png", 100, 50, {90, 90, 90, 255});
    }

    RefPtr<Button> addButton(const std::string& n, const std::string& p, const std::string& d) {
        auto button = Button::create(n, p, d);
        button->setPosition(200, 300);
        scene->addChild(button);
        return button;
    }

    // The one draw of the scene; fails the test if there is not exactly one.
    RecordingSink::Draw drawOnce() {
        RecordingSink sink;
        director().drawScene(sink);
        // EXPECT rather than ASSERT, because the bare return inside ASSERT does not compile in a
        // function that returns a value.
        EXPECT_EQ(sink.draws.size(), 1u);
        return sink.draws.empty() ? RecordingSink::Draw{} : sink.draws.front();
    }

    // Kept so that tests can compare by identity: the picture a button holds is the very frame
    // registered here.
    std::shared_ptr<SpriteFrame> normal;
    std::shared_ptr<SpriteFrame> pressed;
    std::shared_ptr<SpriteFrame> disabled;
};

TEST_F(ButtonTest, ShowsThePictureOfItsState) {
    auto button = addButton("play.png", "play_down.png", "play_off.png");
    EXPECT_EQ(drawOnce().texture, normal->texture.get());

    dispatcher().injectTouchBegan(0, {200, 300});
    EXPECT_EQ(button->getShownPicture(), pressed);
    EXPECT_EQ(drawOnce().texture, pressed->texture.get());
    // x 400 is beyond the right edge at 250 and 210 is back inside. The touch stays with the
    // button in between, so the pressed picture returns without a new touch.
    dispatcher().injectTouchMoved(0, {400, 300});
    EXPECT_EQ(button->getShownPicture(), normal) << "not pressed while the finger is off it";
    dispatcher().injectTouchMoved(0, {210, 300});
    EXPECT_EQ(button->getShownPicture(), pressed);
    dispatcher().injectTouchEnded(0, {210, 300});
    EXPECT_EQ(button->getShownPicture(), normal);

    // Brightness and enabling are separate switches, and either one alone brings up the disabled
    // picture.
    button->setBright(false);
    EXPECT_EQ(drawOnce().texture, disabled->texture.get());
    button->setBright(true);
    button->setEnabled(false);
    EXPECT_EQ(button->getShownPicture(), disabled);
    dispatcher().injectTouchBegan(0, {200, 300});
    EXPECT_EQ(button->getShownPicture(), disabled) << "a disabled button is not pressed";
    dispatcher().injectTouchEnded(0, {200, 300});
    button->setEnabled(true);
    EXPECT_EQ(button->getShownPicture(), normal);
}

TEST_F(ButtonTest, WithoutAPressedPictureTheNormalOneDarkensWhileHeld) {
    auto button = addButton("play.png", "", "");
    // The texture stays the same, so the darkening has to show in the vertex colour: red drops
    // while alpha holds.
    const Color4B released = drawOnce().vertices.front().color;
    dispatcher().injectTouchBegan(0, {200, 300});
    const RecordingSink::Draw held = drawOnce();
    EXPECT_EQ(held.texture, normal->texture.get());
    EXPECT_LT(held.vertices.front().color.r, released.r);
    EXPECT_EQ(held.vertices.front().color.a, released.a) << "darker, not more transparent";
    dispatcher().injectTouchEnded(0, {200, 300});
    EXPECT_EQ(drawOnce().vertices.front().color, released);

    button->setEnabled(false);
    EXPECT_EQ(drawOnce().texture, normal->texture.get()) << "no disabled picture: the normal one";
}

TEST_F(ButtonTest, SettingTheNormalPictureWithTheOthersEmptyClearsThem) {
    auto button = addButton("play.png", "play_down.png", "play_off.png");
    const auto other = registerFrame("sound_off.png", 60, 60);
    // An empty name asks for no picture, so the call succeeds and drops the old one; it does not
    // mean "leave unchanged".
    EXPECT_TRUE(button->loadTextures("sound_off.png", "", ""));
    EXPECT_EQ(button->getNormalPicture(), other);
    EXPECT_EQ(button->getPressedPicture(), nullptr);
    EXPECT_EQ(button->getDisabledPicture(), nullptr);
    EXPECT_EQ(button->getContentSize(), Size(60, 60)) << "the size follows the normal picture";

    EXPECT_TRUE(button->loadTextureNormal("play.png"));
    EXPECT_EQ(button->getContentSize(), Size(100, 50));
    EXPECT_EQ(drawOnce().texture, normal->texture.get());
}

TEST_F(ButtonTest, AMissingPictureShowsNothingAndTakesNoTouch) {
    auto button = addButton("play.png", "", "");
    record(*button);
    EXPECT_FALSE(button->loadTextureNormal("no_such_frame.png"));
    EXPECT_EQ(button->getNormalPicture(), nullptr);
    EXPECT_EQ(button->getContentSize(), Size(0, 0));
    RecordingSink sink;
    director().drawScene(sink);
    EXPECT_TRUE(sink.draws.empty());
    // With no picture the content size is zero, so a touch at the button's own position hits
    // nothing and no event is recorded.
    dispatcher().injectTouchBegan(0, {200, 300});
    dispatcher().injectTouchEnded(0, {200, 300});
    EXPECT_TRUE(events.empty());

    EXPECT_FALSE(button->loadTextures("play.png", "missing_down.png", ""));
    EXPECT_EQ(button->getNormalPicture(), normal) << "the pictures that exist are set";
}

TEST_F(ButtonTest, IsPressableFromTheStart) {
    auto button = addButton("play.png", "", "");
    record(*button);
    EXPECT_TRUE(button->isTouchEnabled());
    // The two points lie one unit inside opposite corners of the box, so a box that is smaller or
    // shifted would lose an event.
    dispatcher().injectTouchBegan(0, {151, 276});
    dispatcher().injectTouchEnded(0, {249, 324});
    EXPECT_EQ(events, (std::vector{Began, Ended}));
}

TEST_F(ButtonTest, AFixedSizeStretchesThePictures) {
    auto button = addButton("play.png", "", "");
    button->setSizeFollowsContent(false);
    button->setContentSize({200, 100});
    const RecordingSink::Draw draw = drawOnce();
    ASSERT_EQ(draw.vertices.size(), 4u);
    // Centred on (200, 300), a 200 × 100 quad runs from (200 - 100, 300 - 50) to (200 + 100, 300 +
    // 50). Vertex 0 is the lower-left corner and vertex 2 the upper-right.
    expectNear(draw.vertices[0].position, {100, 250});
    expectNear(draw.vertices[2].position, {300, 350});

    // Back to following: the picture's own size again.
    button->setSizeFollowsContent(true);
    EXPECT_EQ(button->getContentSize(), Size(100, 50));
    expectNear(drawOnce().vertices[2].position, {250, 325});
}

TEST_F(ButtonTest, OpacityAndTintReachThePicture) {
    auto button = addButton("play.png", "", "");
    button->setOpacity(128);
    button->setColor({255, 0, 0});
    const Color4B c = drawOnce().vertices.front().color;
    // Red stays at 255 beside an alpha of 128, so the vertex colour is not premultiplied.
    EXPECT_EQ(c, Color4B(255, 0, 0, 128));
}

} // namespace
} // namespace eng::test
