/*
 * Plays the movements of the bomb fixture and checks the pose of its body bone and the events
 * reported. The fixture counts the frames it advances, and its listener stores each event with
 * that count, so a test plays something, runs some frames and compares the whole list. A hook
 * called from the listener lets tests play movements or remove the armature in the middle of an
 * update. The director runs at 60 frames per second here, so a movement at that rate advances one
 * frame per step.
 */
#include "engine/armature/ArmatureAnimation.h"

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureSceneTest.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace eng {
namespace {

struct Event {
    int frame;
    MovementEventType type;
    std::string movement;
    // Lets whole event lists be compared, so an extra, missing or misplaced event fails a test.
    bool operator==(const Event&) const = default;
};

// Used by the test library to print events readably when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Event& e) {
    return out << "{frame " << e.frame << ", type " << static_cast<int>(e.type) << ", "
               << e.movement << "}";
}

constexpr auto kStart = MovementEventType::Start;
constexpr auto kComplete = MovementEventType::Complete;
constexpr auto kLoopComplete = MovementEventType::LoopComplete;

// Sets `flag` when destroyed.
class WatchedArmature : public Armature {
public:
    WatchedArmature(std::shared_ptr<const ArmatureData> data, bool& flag)
        : Armature(std::move(data)), flag_(flag) {}
    ~WatchedArmature() override { flag_ = true; }

private:
    // The flag belongs to the test and must outlive the armature, whose destructor writes to it.
    bool& flag_;
};

// Counts frames from the start of the test and notes every movement event on its frame.
class ArmatureAnimationTest : public test::ArmatureSceneTest {
protected:
    void SetUp() override {
        // The base class has to be set up first, since adding the bomb relies on what it prepares.
        ArmatureSceneTest::SetUp();
        bomb = addBomb();
        animation = bomb->getAnimation();
        body = bomb->getBone("body");
        listen(*bomb);
    }

    void listen(Armature& armature) {
        armature.getAnimation()->setMovementEventCallFunc(
            [this](Armature* sender, MovementEventType type, const std::string& movement) {
                // While the callback runs, the reported movement must still be the current one,
                // also for a movement that has just completed.
                EXPECT_EQ(sender->getAnimation()->getCurrentMovementID(), movement);
                // Stored before the hook runs, so anything the hook sets off is listed after the
                // event that caused it.
                events.push_back({frame, type, movement});
                if (onEvent) {
                    onEvent(sender, type);
                }
            });
    }

    void run(int frames) {
        for (int i = 0; i < frames; ++i) {
            // Counted before the step, so events raised in the first step carry frame 1.
            ++frame;
            advanceFrames(1);
        }
    }

    // Holds the bomb for the whole test; the plain pointers to its animation and body below rely
    // on it.
    RefPtr<Armature> bomb;
    ArmatureAnimation* animation = nullptr;
    Node* body = nullptr;
    int frame = 0;
    std::vector<Event> events;
    // Optional reaction to an event, run inside the armature's own callback.
    std::function<void(Armature*, MovementEventType)> onEvent;
};

TEST_F(ArmatureAnimationTest, AMovementPlayedOnceCompletesOnItsLastFrame) {
    animation->play("blast");
    EXPECT_TRUE(animation->isPlaying());
    EXPECT_EQ(animation->getCurrentMovementID(), "blast");
    // With 30 frames at 60 per second, 29 steps leave the movement one short of its end. Start is
    // reported on the first step, not by play itself.
    run(29);
    EXPECT_EQ(events, (std::vector<Event>{{1, kStart, "blast"}}));
    EXPECT_TRUE(animation->isPlaying());
    EXPECT_FLOAT_EQ(animation->getCurrentFrame(), 29.0f);

    run(1);
    EXPECT_EQ(events.back(), (Event{30, kComplete, "blast"}));
    EXPECT_FALSE(animation->isPlaying());

    // It stays on its last frame and says nothing more.
    run(60);
    EXPECT_EQ(events.size(), 2u);
    EXPECT_EQ(body->getOpacity(), 0);
    EXPECT_FLOAT_EQ(body->getScaleX(), 2.0f);
    EXPECT_EQ(animation->getCurrentMovementID(), "blast");
}

TEST_F(ArmatureAnimationTest, ALoopingMovementWrapsAndReportsEveryLoop) {
    animation->play("idle");
    run(45);
    // Frame 15 of the second loop: the key in the middle.
    EXPECT_FLOAT_EQ(body->getScaleX(), 1.2f);
    // 45 + 50 = 95 steps make three full loops of 30 and leave frame 5 of the fourth.
    run(50);
    EXPECT_EQ(events, (std::vector<Event>{{1, kStart, "idle"},
                                          {30, kLoopComplete, "idle"},
                                          {60, kLoopComplete, "idle"},
                                          {90, kLoopComplete, "idle"}}));
    EXPECT_TRUE(animation->isPlaying());
    EXPECT_FLOAT_EQ(animation->getCurrentFrame(), 5.0f);
}

TEST_F(ArmatureAnimationTest, TheLoopArgumentOverridesTheFile) {
    struct Case {
        const char* movement;
        int loop;
        std::vector<Event> expected;
    };
    // The same bomb is used for each row, and play replaces what the row before left running.
    // After 70 steps a looping movement has wrapped at 30 and 60 but not yet at 90.
    for (const Case& c : {
             Case{"blast",
                  1,
                  {{1, kStart, "blast"},
                   {30, kLoopComplete, "blast"},
                   {60, kLoopComplete, "blast"}}},
             Case{"idle", 0, {{1, kStart, "idle"}, {30, kComplete, "idle"}}},
             Case{"idle",
                  ArmatureAnimation::kFromFile,
                  {{1, kStart, "idle"}, {30, kLoopComplete, "idle"}, {60, kLoopComplete, "idle"}}},
         }) {
        SCOPED_TRACE(c.movement + std::to_string(c.loop));
        events.clear();
        frame = 0;
        // The second argument is the blend length and is left to the file; only the third, the
        // loop, varies.
        animation->play(c.movement, ArmatureAnimation::kFromFile, c.loop);
        run(70);
        EXPECT_EQ(events, c.expected);
    }
}

TEST_F(ArmatureAnimationTest, FramesRunAtTheMovementsOwnRate) {
    // 15 frames at 30 per second: twice as long as the director's frames.
    animation->play("slow");
    // Ten steps at 60 per second last 1/6 second, which is 5 frames at 30 per second. The 15
    // frames of the movement therefore take 30 steps.
    run(10);
    EXPECT_FLOAT_EQ(animation->getCurrentFrame(), 5.0f);
    EXPECT_FLOAT_EQ(body->getPositionX(), 5.0f);
    run(20);
    EXPECT_EQ(events.back(), (Event{30, kComplete, "slow"}));
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(ArmatureAnimationTest, ATransitionBlendsFromThePoseShownIntoTheFirstFrame) {
    animation->play("blast");
    run(10); // body at (40, -20), turned 90, opacity 55
    animation->play("fadeIn");
    // No jump: the blend starts where the body stands.
    EXPECT_FLOAT_EQ(body->getPositionX(), 40.0f);
    // Halfway through the blend of 10 frames each value is the mean of both ends: x (40 + 100) / 2
    // = 70, y (-20 + 0) / 2 = -10, rotation (90 + 0) / 2 = 45 and opacity (55 + 255) / 2 = 155.
    // The movement itself waits at frame 0 meanwhile.
    run(5);
    EXPECT_FLOAT_EQ(animation->getCurrentFrame(), 0.0f);
    EXPECT_FLOAT_EQ(body->getPositionX(), 70.0f);
    EXPECT_FLOAT_EQ(body->getPositionY(), -10.0f);
    EXPECT_FLOAT_EQ(body->getRotation(), 45.0f);
    EXPECT_EQ(body->getOpacity(), 155);
    run(5);
    EXPECT_FLOAT_EQ(body->getPositionX(), 100.0f);
    EXPECT_FLOAT_EQ(body->getRotation(), 0.0f);
    EXPECT_EQ(body->getOpacity(), 255);
    run(10);
    EXPECT_FLOAT_EQ(body->getPositionX(), 150.0f);
    run(10);
    // The blend of 10 frames and the 20 frames of the movement.
    EXPECT_EQ(events,
              (std::vector<Event>{
                  {1, kStart, "blast"}, {11, kStart, "fadeIn"}, {40, kComplete, "fadeIn"}}));
}

TEST_F(ArmatureAnimationTest, DurationToOverridesTheFilesTransition) {
    animation->play("blast");
    run(10);
    // A length of 0 drops the file's blend of 10 frames: the first pose shows at once, before any
    // step, and completion comes at 10 + 20 = 30 instead of 40.
    animation->play("fadeIn", 0);
    EXPECT_FLOAT_EQ(body->getPositionX(), 100.0f);
    EXPECT_FLOAT_EQ(body->getRotation(), 0.0f);
    run(20);
    EXPECT_EQ(events.back(), (Event{30, kComplete, "fadeIn"}));

    // And a blend where the file has none: halfway through 4 frames from x = 200 to 0.
    animation->play("blast", 4);
    run(2);
    EXPECT_FLOAT_EQ(body->getPositionX(), 100.0f);
}

TEST_F(ArmatureAnimationTest, PlayingAnotherMovementReplacesTheCurrentOne) {
    animation->play("blast");
    run(10);
    animation->play("idle");
    EXPECT_EQ(animation->getCurrentMovementID(), "idle");
    // The first frame of idle shows at once: the blast's pose and picture are gone.
    EXPECT_EQ(body->getPosition(), Vec2());
    EXPECT_EQ(body->getOpacity(), 255);
    // Idle starts after step 10, so its first loop ends on 10 + 30 = 40. The replaced blast
    // reports no completion.
    run(40);
    EXPECT_EQ(events,
              (std::vector<Event>{
                  {1, kStart, "blast"}, {11, kStart, "idle"}, {40, kLoopComplete, "idle"}}));
}

TEST_F(ArmatureAnimationTest, UnknownMovementsChangeNothing) {
    animation->play("Animation1");
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_EQ(animation->getCurrentMovementID(), "");
    run(5);
    EXPECT_TRUE(events.empty());

    animation->play("blast");
    run(5);
    animation->play("");
    // Names are matched with their case, so this does not restart "blast". That one goes on
    // undisturbed: played after 5 steps, it starts on 6 and completes on 5 + 30 = 35.
    animation->play("Blast");
    EXPECT_EQ(animation->getCurrentMovementID(), "blast");
    run(30);
    EXPECT_EQ(events, (std::vector<Event>{{6, kStart, "blast"}, {35, kComplete, "blast"}}));
}

TEST_F(ArmatureAnimationTest, PauseHoldsTheFrameAndResumeGoesOn) {
    animation->play("blast");
    run(5);
    animation->pause();
    EXPECT_TRUE(animation->isPaused());
    EXPECT_FALSE(animation->isPlaying());
    // The 20 paused steps do not count for the movement: 5 + 20 + 25 = 50 is the step on which its
    // 30 frames are done.
    run(20);
    EXPECT_FLOAT_EQ(animation->getCurrentFrame(), 5.0f);
    EXPECT_FLOAT_EQ(body->getPositionX(), 20.0f);
    animation->resume();
    EXPECT_TRUE(animation->isPlaying());
    run(25);
    EXPECT_EQ(events.back(), (Event{50, kComplete, "blast"}));
}

TEST_F(ArmatureAnimationTest, StopEndsTheMovementWhereItStands) {
    animation->play("idle");
    run(5);
    animation->stop();
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_EQ(animation->getCurrentMovementID(), "");
    // Long enough for two loops of idle, yet stop must report neither a completion nor a loop. The
    // body keeps its pose from frame 5 of the 15 that lead to the middle key.
    run(60);
    EXPECT_EQ(events, (std::vector<Event>{{1, kStart, "idle"}}));
    EXPECT_FLOAT_EQ(body->getScaleX(), 1.0f + 0.2f * 5.0f / 15.0f);
}

TEST_F(ArmatureAnimationTest, TheCallbackMayPlayTheNextMovement) {
    onEvent = [](Armature* sender, MovementEventType type) {
        if (type == kComplete) {
            sender->getAnimation()->play("idle");
        }
    };
    animation->play("blast");
    // Idle's first frame is posed on step 30 itself, but its start is reported on the next step,
    // 31. Its loop still ends on 30 + 30 = 60, so no frame is lost in the change.
    run(30);
    // The completed blast's last frame gave way to idle's first at once.
    EXPECT_EQ(body->getContentSize(), Size(40.0f, 40.0f));
    EXPECT_FLOAT_EQ(body->getScaleX(), 1.0f);
    run(30);
    EXPECT_EQ(events, (std::vector<Event>{{1, kStart, "blast"},
                                          {30, kComplete, "blast"},
                                          {31, kStart, "idle"},
                                          {60, kLoopComplete, "idle"}}));
}

TEST_F(ArmatureAnimationTest, TheCallbackMayRemoveTheArmatureFromTheScene) {
    bool destroyed = false;
    {
        auto watched = makeRef<WatchedArmature>(bombData, destroyed);
        scene->addChild(watched);
        listen(*watched);
        watched->getAnimation()->play("blast");
    }
    onEvent = [](Armature* sender, MovementEventType type) {
        if (type == kComplete) {
            // Takes away the scene's reference while the armature is still updating, so the update
            // must hold one of its own until it is done.
            sender->removeFromParent();
            // Still usable until the callback returns.
            sender->getAnimation()->play("idle");
        }
    };
    run(29);
    EXPECT_FALSE(destroyed);
    run(1);
    EXPECT_TRUE(destroyed);
    run(40);
    // The idle begun in the callback dies with the armature and must report nothing in the 40
    // steps that follow.
    EXPECT_EQ(events.back(), (Event{30, kComplete, "blast"}));
}

TEST_F(ArmatureAnimationTest, AnArmatureUpdatedByItsOwnerSurvivesItsRemovalInTheCallback) {
    // Off the stage and ticked by hand: nothing but its parent holds it.
    bool destroyed = false;
    auto holder = Node::create();
    Armature* armature = nullptr;
    {
        auto watched = makeRef<WatchedArmature>(bombData, destroyed);
        armature = watched.get();
        holder->addChild(watched);
    }
    listen(*armature);
    // Once the parent lets go, update itself has to keep the object alive, as no scheduler holds
    // it here.
    onEvent = [](Armature* sender, MovementEventType type) {
        if (type == kComplete) {
            sender->removeFromParent();
            sender->getAnimation()->play("idle");
        }
    };
    armature->getAnimation()->play("blast");
    // Uses the fixture's counter, so the listener notes the right frame. The loop stops as soon as
    // the armature is gone, because the plain pointer is then no longer valid. The counter moves
    // on once more after the destroying 30th update, which gives 31.
    for (frame = 1; frame <= 30 && !destroyed; ++frame) {
        armature->update(1.0f / 60.0f);
    }
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(frame, 31);
    EXPECT_EQ(holder->getChildrenCount(), 0u);
}

} // namespace
} // namespace eng
