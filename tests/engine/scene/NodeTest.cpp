/*
 * Checks the tree that nodes form: the order of children, lookup, ownership, moving between
 * parents, and entering and leaving the stage. Children are owned by their parent through counted
 * references, and a child taken off the tree lives on only if someone else holds it. A node is
 * running while it belongs to the running scene, so adding or removing a subtree there calls
 * onEnter or onExit on its nodes. The last tests change the tree from inside onEnter.
 */
#include "engine/scene/Node.h"

#include "engine/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace eng {
namespace {

using test::DeathWatchNode;
using test::EngineTest;

std::vector<std::string> childNames(const Node& node) {
    std::vector<std::string> names;
    for (const auto& child : node.getChildren()) {
        names.push_back(child->getName());
    }
    return names;
}

RefPtr<Node> named(const std::string& name) {
    auto node = Node::create();
    node->setName(name);
    return node;
}

TEST(NodeTest, ChildrenKeepZOrderWithInsertionOrderBreakingTies) {
    auto parent = Node::create();
    parent->addChild(named("a"), 5);
    parent->addChild(named("b"), -1);
    parent->addChild(named("c"), 5);
    parent->addChild(named("d"), 0);
    parent->addChild(named("e"), -1);
    // The z values give three groups: b and e at -1, d at 0, a and c at 5. Within a group the
    // earlier addition comes first.
    EXPECT_EQ(childNames(*parent), (std::vector<std::string>{"b", "e", "d", "a", "c"}));
}

TEST(NodeTest, ChangedZOrderGoesLastAmongItsNewEquals) {
    auto parent = Node::create();
    auto a = named("a");
    parent->addChild(a, 10);
    parent->addChild(named("b"), 10);
    parent->addChild(named("c"), 10);
    a->setLocalZOrder(20);
    EXPECT_EQ(childNames(*parent), (std::vector<std::string>{"b", "c", "a"}));
    // The list looks the same as before, but for another reason: a does not return to the first
    // place it had when it was added.
    a->setLocalZOrder(10); // back down: now the newest of the z-10 group
    EXPECT_EQ(childNames(*parent), (std::vector<std::string>{"b", "c", "a"}));
    parent->getChildByName("b")->setLocalZOrder(10); // unchanged z keeps its place
    EXPECT_EQ(childNames(*parent), (std::vector<std::string>{"b", "c", "a"}));
}

TEST(NodeTest, LooksChildrenUpByTagAndName) {
    auto parent = Node::create();
    auto byTag = Node::create();
    parent->addChild(byTag, 0, 50);
    auto byName = Node::create();
    // The third argument is a tag when it is a number and a name when it is a string.
    parent->addChild(byName, 0, std::string("menu"));
    EXPECT_EQ(parent->getChildByTag(50), byTag.get());
    EXPECT_EQ(parent->getChildByName("menu"), byName.get());
    EXPECT_EQ(parent->getChildByTag(51), nullptr);
    EXPECT_EQ(parent->getChildByName("nothing"), nullptr);
    // A child called "menu" exists but is a plain Node, so asking for a Scene gives null instead
    // of a wrongly typed pointer.
    EXPECT_EQ(parent->getChildByName<Scene>("menu"), nullptr); // wrong type
    parent->removeChildByTag(50);
    EXPECT_EQ(parent->getChildByTag(50), nullptr);
    EXPECT_EQ(byTag->getParent(), nullptr);
}

TEST(NodeTest, ParentOwnsItsChildren) {
    bool destroyed = false;
    auto parent = Node::create();
    // The temporary reference ends with this statement, leaving the parent as the only owner;
    // removeAllChildren then destroys the child at once.
    parent->addChild(makeRef<DeathWatchNode>(destroyed));
    EXPECT_FALSE(destroyed);
    parent->removeAllChildren();
    EXPECT_TRUE(destroyed);

    bool grandchildDestroyed = false;
    auto child = Node::create();
    child->addChild(makeRef<DeathWatchNode>(grandchildDestroyed));
    parent->addChild(child);
    // Letting go of the local reference first leaves the parent as the child's owner, so the next
    // line frees the whole chain: parent, child and grandchild.
    child.reset();
    parent.reset();
    EXPECT_TRUE(grandchildDestroyed);
}

TEST(NodeTest, AddingAChildWithAParentMovesIt) {
    auto first = Node::create();
    auto second = Node::create();
    auto child = Node::create();
    first->addChild(child);
    // No removal from `first` is needed beforehand: adding takes the child out of its old parent's
    // list, and the z given here is the one it has afterwards.
    second->addChild(child, 3);
    EXPECT_EQ(child->getParent(), second.get());
    EXPECT_EQ(first->getChildrenCount(), 0u);
    EXPECT_EQ(second->getChildrenCount(), 1u);
    EXPECT_EQ(child->getLocalZOrder(), 3);
}

TEST(NodeTest, RefusesCycles) {
    auto root = Node::create();
    auto child = Node::create();
    root->addChild(child);
    // Either call would make a node its own ancestor, and with owning references such a ring would
    // never be freed. Both are ignored and leave the tree as it was, so root still has its one
    // child.
    child->addChild(root);
    root->addChild(root);
    EXPECT_EQ(root->getParent(), nullptr);
    EXPECT_EQ(child->getChildrenCount(), 0u);
    EXPECT_EQ(root->getChildrenCount(), 1u);
    EXPECT_TRUE(root->isAncestorOf(child.get()));
    EXPECT_FALSE(child->isAncestorOf(root.get()));
}

// Counts enter and exit calls and can run code in them.
class StageNode : public Node {
public:
    void onEnter() override {
        // The base class goes first, so the node is already running when the hook is called and
        // children added there enter at once.
        Node::onEnter();
        ++enters;
        if (whenEntering) {
            whenEntering();
        }
    }
    void onExit() override {
        ++exits;
        Node::onExit();
    }

    int enters = 0;
    int exits = 0;
    std::function<void()> whenEntering;
};

class NodeStageTest : public EngineTest {};

TEST_F(NodeStageTest, NodesRunWhileInTheRunningScene) {
    auto parent = makeRef<StageNode>();
    auto child = makeRef<StageNode>();
    parent->addChild(child);
    // Having a parent is not enough; the parent has to be on stage too.
    EXPECT_FALSE(child->isRunning());

    scene->addChild(parent);
    EXPECT_TRUE(parent->isRunning());
    EXPECT_TRUE(child->isRunning());
    EXPECT_EQ(child->enters, 1);

    parent->removeFromParent();
    EXPECT_FALSE(parent->isRunning());
    EXPECT_FALSE(child->isRunning());
    EXPECT_EQ(child->exits, 1);
    EXPECT_EQ(parent->exits, 1);

    // Adding to a running node enters at once.
    scene->addChild(parent);
    auto late = makeRef<StageNode>();
    parent->addChild(late);
    EXPECT_EQ(late->enters, 1);
    // Coming back with its parent is a second entry for the child, while `late`, added afterwards,
    // has entered once.
    EXPECT_EQ(child->enters, 2);
}

TEST_F(NodeStageTest, ChildrenAddedInOnEnterEnterOnce) {
    auto parent = makeRef<StageNode>();
    auto added = makeRef<StageNode>();
    // The child enters through addChild, because the parent is running by then. A count of 2 would
    // mean that the parent's own pass over its children had entered it as well.
    parent->whenEntering = [&] { parent->addChild(added); };
    scene->addChild(parent);
    EXPECT_TRUE(added->isRunning());
    EXPECT_EQ(added->enters, 1);
}

TEST_F(NodeStageTest, ChildRemovingItselfInOnEnterIsSafe) {
    auto parent = makeRef<StageNode>();
    bool destroyed = false;
    {
        auto doomed = makeRef<StageNode>();
        StageNode* raw = doomed.get();
        // Runs while the parent is still going through its children, so the list shrinks during
        // the walk. A plain pointer is captured so that the node does not own itself.
        doomed->whenEntering = [raw] { raw->removeFromParent(); };
        parent->addChild(doomed);
        // Stands after the doomed child, in the place a walk by index would skip once the first
        // one is gone.
        parent->addChild(makeRef<DeathWatchNode>(destroyed));
    }
    scene->addChild(parent);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    // The remaining child was entered despite the removal before it.
    EXPECT_TRUE(parent->getChildren()[0]->isRunning());
    EXPECT_FALSE(destroyed);
    // Let go here, while the flag it sets still exists.
    scene->removeAllChildren();
    parent.reset();
    EXPECT_TRUE(destroyed);
}

} // namespace
} // namespace eng
