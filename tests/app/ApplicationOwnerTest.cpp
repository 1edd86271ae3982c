/*
 * Checks how the process-wide owner swaps and deletes the entry object, and that the factory makes
 * a separate object at each call. A probe stands in for the game and writes to a log outside
 * itself, so its destruction can be examined after it is gone.
 */
#include "app/ApplicationOwner.h"

#include "app/ApplicationEntry.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// An entry object that notes its destruction and what the owner held at that moment.
class ProbeApplication : public eng::Application {
public:
    struct Log {
        std::vector<int> destroyed;
        std::vector<eng::Application*> ownerDuringDestruction;
    };

    ProbeApplication(int id, Log& log) : id_(id), log_(log) {}
    ~ProbeApplication() override {
        log_.destroyed.push_back(id_);
        // Asked from inside the destructor, the owner shows whether the swap was already done at
        // that moment.
        log_.ownerDuringDestruction.push_back(ApplicationOwner::current());
    }

    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

private:
    int id_;
    // Not owned: it must outlive the probe, whose destructor writes to it.
    Log& log_;
};

class ApplicationOwnerTest : public testing::Test {
protected:
    // The owner outlasts a single test, so it is emptied here and the next test starts with none.
    void TearDown() override { ApplicationOwner::reset(); }
};

TEST_F(ApplicationOwnerTest, ReplacingDeletesThePreviousObjectAfterTheSwap) {
    ProbeApplication::Log log;
    EXPECT_EQ(ApplicationOwner::current(), nullptr);

    auto first = std::make_unique<ProbeApplication>(1, log);
    // Kept for the comparison, as the unique_ptr is empty once moved from.
    ProbeApplication* firstRaw = first.get();
    ApplicationOwner::replace(std::move(first));
    EXPECT_EQ(ApplicationOwner::current(), firstRaw);
    EXPECT_TRUE(log.destroyed.empty());

    auto second = std::make_unique<ProbeApplication>(2, log);
    ProbeApplication* secondRaw = second.get();
    ApplicationOwner::replace(std::move(second));
    EXPECT_EQ(ApplicationOwner::current(), secondRaw);
    ASSERT_EQ(log.destroyed, std::vector<int>{1});
    // While object 1 is being destroyed the owner already gives object 2, so code run by a
    // destructor never meets a half-deleted current object.
    EXPECT_EQ(log.ownerDuringDestruction.front(), secondRaw);

    ApplicationOwner::reset();
    EXPECT_EQ(ApplicationOwner::current(), nullptr);
    EXPECT_EQ(log.destroyed, (std::vector<int>{1, 2}));
}

TEST(ApplicationEntryTest, MakesAFreshEntryObjectThatLaunches) {
    const std::unique_ptr<eng::Application> first = createApplicationEntry();
    const std::unique_ptr<eng::Application> second = createApplicationEntry();
    ASSERT_NE(first, nullptr);
    // Both objects are alive at the same time, so different addresses prove that they are
    // different objects.
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->applicationDidFinishLaunching());
}

} // namespace
