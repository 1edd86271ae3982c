/*
 * Injects key presses and releases straight into the dispatcher and checks who hears them. Keys
 * reach listeners attached to scene nodes, and also a layer that overrides its own key handler.
 * Being enabled is not enough for the layer: it must also be in the scene. What arrived is kept in
 * a local vector or in a counter on the layer.
 */
#include "engine/input/KeyboardListener.h"

#include "engine/input/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace eng {
namespace {

class KeyboardListenerTest : public test::EngineTest {};

TEST_F(KeyboardListenerTest, EveryEnabledListenerHearsTheKey) {
    std::vector<std::string> heard;
    auto top = Node::create();
    auto bottom = Node::create();
    scene->addChild(bottom, 0);
    scene->addChild(top, 1);
    // The callbacks hold `heard` by reference but copy `name`, because the string passed in is
    // gone by the time a key arrives.
    auto listenOn = [&](Node& node, const std::string& name) {
        auto l = KeyboardListener::create();
        l->onKeyReleased = [&heard, name](KeyCode key) {
            heard.push_back(name + (key == KeyCode::Escape ? " escape" : " other"));
        };
        l->onKeyPressed = [&heard, name](KeyCode) { heard.push_back(name + " pressed"); };
        node.addEventListener(l);
        return l;
    };
    listenOn(*bottom, "bottom");
    auto topListener = listenOn(*top, "top");
    dispatcher().injectKeyReleased(KeyCode::Escape);
    // Bottom registered first, yet top hears the key first: the order follows the nodes' place in
    // the scene (1 over 0), not the order of registration.
    EXPECT_EQ(heard, (std::vector<std::string>{"top escape", "bottom escape"}));

    heard.clear();
    topListener->setEnabled(false);
    dispatcher().injectKeyPressed(KeyCode::Return);
    dispatcher().injectKeyReleased(KeyCode::Return);
    EXPECT_EQ(heard, (std::vector<std::string>{"bottom pressed", "bottom other"}));
}

// The menu's back-key pattern: the key opens a dialog and switches keys off until it closes.
class BackKeyLayer : public Layer {
public:
    void onKeyReleased(KeyCode key) override {
        if (key == KeyCode::Escape || key == KeyCode::Backspace || key == KeyCode::Return) {
            ++dialogsOpened;
            setKeyboardEnabled(false);
        }
    }
    int dialogsOpened = 0;
};

TEST_F(KeyboardListenerTest, LayerKeysCanBeSwitchedOffFromTheirOwnHandler) {
    auto menu = makeRef<BackKeyLayer>();
    scene->addChild(menu);
    dispatcher().injectKeyReleased(KeyCode::Escape);
    EXPECT_EQ(menu->dialogsOpened, 0); // keys are off until enabled

    menu->setKeyboardEnabled(true);
    EXPECT_TRUE(menu->isKeyboardEnabled());
    dispatcher().injectKeyReleased(KeyCode::A);
    EXPECT_EQ(menu->dialogsOpened, 0);
    dispatcher().injectKeyReleased(KeyCode::Escape);
    // The first Escape switched the keys off from inside the handler, so this one finds the layer
    // deaf and the count stays at 1.
    dispatcher().injectKeyReleased(KeyCode::Escape);
    EXPECT_EQ(menu->dialogsOpened, 1);
    EXPECT_FALSE(menu->isKeyboardEnabled());

    menu->setKeyboardEnabled(true); // the dialog was cancelled
    dispatcher().injectKeyReleased(KeyCode::Backspace);
    EXPECT_EQ(menu->dialogsOpened, 2);
}

TEST_F(KeyboardListenerTest, OffStageLayersHearNoKeys) {
    auto menu = makeRef<BackKeyLayer>();
    // The switch is remembered while the layer is off stage; adding it to the scene is enough to
    // make it hear keys, with no second call.
    menu->setKeyboardEnabled(true);
    dispatcher().injectKeyReleased(KeyCode::Escape);
    EXPECT_EQ(menu->dialogsOpened, 0);
    scene->addChild(menu);
    dispatcher().injectKeyReleased(KeyCode::Escape);
    EXPECT_EQ(menu->dialogsOpened, 1);
}

} // namespace
} // namespace eng
