/*
 * Checks one-shot callbacks for owners that are not nodes, and the order of work inside a single
 * frame. An owner is given as an address, which together with a string key identifies a callback.
 * The tests register work, step frames and look at a counter or a log.
 */
#include "engine/director/Scheduler.h"

#include "engine/actions/CallFunc.h"
#include "engine/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace eng {
namespace {

class SchedulerTest : public test::EngineTest {};

TEST_F(SchedulerTest, OwnersThatAreNotNodesGetOneShotCallbacks) {
    Scheduler& scheduler = director().getScheduler();
    int manager = 0;
    int fired = 0;
    scheduler.scheduleOnce([&](float) { ++fired; }, 0.0f, "screenshot", &manager);
    EXPECT_TRUE(scheduler.isScheduled("screenshot", &manager));
    advanceFrames(1);
    EXPECT_EQ(fired, 1);
    advanceFrames(3);
    EXPECT_EQ(fired, 1);

    // 0.1 s is 6 frames, so the 10 frames below would have fired this callback had unscheduleAll
    // not removed it by its owner alone.
    scheduler.scheduleOnce([&](float) { ++fired; }, 0.1f, "later", &manager);
    scheduler.unscheduleAll(&manager);
    advanceFrames(10);
    EXPECT_EQ(fired, 1);
}

class OrderProbe : public Node {
public:
    explicit OrderProbe(std::vector<std::string>& log) : log_(log) {}
    void update(float) override { log_.push_back(getName() + " update"); }

private:
    std::vector<std::string>& log_;
};

TEST_F(SchedulerTest, AFrameRunsCallbacksThenUpdatesThenActions) {
    std::vector<std::string> log;
    int owner = 0;
    auto a = makeRef<OrderProbe>(log);
    a->setName("a");
    auto b = makeRef<OrderProbe>(log);
    b->setName("b");
    scene->addChild(a);
    scene->addChild(b);
    for (OrderProbe* n : {a.get(), b.get()}) {
        // Each node registers its action first and its callback last, the reverse of the expected
        // order, so the log shows the frame's own phases and not the order of registration. The
        // key k can be shared because the owners differ.
        n->runAction(CallFunc::create([&log, n] { log.push_back(n->getName() + " action"); }));
        n->scheduleUpdate();
        n->scheduleOnce([&log, n](float) { log.push_back(n->getName() + " callback"); }, 0.0f, "k");
    }
    director().getScheduler().scheduleOnce([&](float) { log.push_back("owner callback"); }, 0.0f,
                                           "k", &owner);
    advanceFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"owner callback", "a callback", "b callback",
                                             "a update", "b update", "a action", "b action"}));
}

} // namespace
} // namespace eng
