/*
 * Checks the search for a widget by name in a node tree, in its untyped form and in the form that
 * also asks for a class. The fixture builds one fixed tree and keeps pointers to the nodes that
 * the tests expect back, so results are compared by identity and not by name.
 */
#include "engine/ui/WidgetLookup.h"

#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Widget.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

// T may also be a plain Node, which the tree needs to show that the search passes through nodes it
// would not return.
template <class T>
RefPtr<T> named(const std::string& name) {
    auto node = makeRef<T>();
    node->setName(name);
    return node;
}

// root
// ├─ top (Widget)
// │  └─ plain (Node, not a widget)
// │     └─ deep (Button)
// ├─ middle (Layout)
// │  ├─ btnplay (Button, the first of that name depth-first)
// │  └─ btnsound (Button)
// └─ btnplay (ImageView)
class WidgetLookupTest : public ::testing::Test {
protected:
    // The order of the addChild calls matters: middle goes in before laterPlay, so the button
    // called btnplay is met before the picture of the same name.
    void SetUp() override {
        root = named<Layout>("root");
        auto top = named<Widget>("top");
        auto plain = named<Node>("plain");
        deep = named<Button>("deep");
        plain->addChild(deep);
        top->addChild(plain);
        root->addChild(top);
        middle = named<Layout>("middle");
        firstPlay = named<Button>("btnplay");
        middle->addChild(firstPlay);
        middle->addChild(named<Button>("btnsound"));
        root->addChild(middle);
        laterPlay = named<ImageView>("btnplay");
        root->addChild(laterPlay);
    }

    // Only nodes that a test compares with are kept here; the others stay alive through their
    // parents.
    RefPtr<Layout> root;
    RefPtr<Layout> middle;
    RefPtr<Button> deep;
    RefPtr<Button> firstPlay;
    RefPtr<ImageView> laterPlay;
};

TEST_F(WidgetLookupTest, FindsWidgetsAnywhereBelowDepthFirst) {
    EXPECT_EQ(seekWidgetByName(root.get(), "root"), root.get()) << "the root itself counts";
    EXPECT_EQ(seekWidgetByName(root.get(), "deep"), deep.get()) << "through a plain node";
    EXPECT_EQ(seekWidgetByName(root.get(), "btnplay"), firstPlay.get());
    EXPECT_EQ(seekWidgetByName(middle.get(), "btnplay"), firstPlay.get());
    EXPECT_EQ(seekWidgetByName(middle.get(), "deep"), nullptr) << "only below the given parent";
    EXPECT_EQ(seekWidgetByName(root.get(), "plain"), nullptr) << "not a widget";
    EXPECT_EQ(seekWidgetByName(root.get(), "nothing"), nullptr);
    EXPECT_EQ(seekWidgetByName(root.get(), ""), nullptr);
    EXPECT_EQ(seekWidgetByName(nullptr, "root"), nullptr);
}

TEST_F(WidgetLookupTest, DrawOrderDecidesBetweenEqualNames) {
    // Moved to the front of the draw order, the picture is met first.
    laterPlay->setLocalZOrder(-1);
    // The z order outranks the order of adding: laterPlay was added last, yet it now comes before
    // the subtree of middle.
    EXPECT_EQ(seekWidgetByName(root.get(), "btnplay"), laterPlay.get());
}

TEST_F(WidgetLookupTest, TypedLookupRefusesAnotherKind) {
    EXPECT_EQ(seekWidgetByName<Button>(root.get(), "btnplay"), firstPlay.get());
    EXPECT_EQ(seekWidgetByName<Layout>(root.get(), "middle"), middle.get());
    // A Layout is accepted where its base class Widget is asked for, so the class need not match
    // exactly.
    EXPECT_EQ(seekWidgetByName<Widget>(root.get(), "middle"), middle.get());
    // The class is checked after the name has picked a widget. The search does not go on to
    // laterPlay, although that one is an ImageView called btnplay.
    EXPECT_EQ(seekWidgetByName<ImageView>(root.get(), "btnplay"), nullptr)
        << "the first widget of the name is a button";
    EXPECT_EQ(seekWidgetByName<Button>(root.get(), "middle"), nullptr);
    EXPECT_EQ(seekWidgetByName<Button>(root.get(), "nothing"), nullptr);
}

} // namespace
} // namespace eng
