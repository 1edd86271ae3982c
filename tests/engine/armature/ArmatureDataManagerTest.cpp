/*
 * Loads animation files through a manager and looks armatures up by name. Each test writes small
 * files into a temporary directory that serves as the only search path, then registers them and
 * checks what the manager holds. The manager keeps state between calls, so later calls in a test
 * depend on what earlier ones registered.
 */
#include "engine/armature/ArmatureDataManager.h"

#include "engine/armature/ArmatureData.h"
#include "engine/armature/ArmatureTestSupport.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace eng {
namespace {

class ArmatureDataManagerTest : public ::testing::Test {
protected:
    void SetUp() override { files.setSearchPaths({dir.path().string()}); }

    test::TempDir dir;
    // Declared before the manager, which is built from it; members are destroyed in reverse order,
    // so the manager goes first.
    FileUtils files;
    ArmatureDataManager manager{files};
};

TEST_F(ArmatureDataManagerTest, RegistersTheArmaturesOfAFileFoundAlongTheSearchPaths) {
    dir.write("anim/bomb.ExportJson", test::kBombFixture);
    ASSERT_TRUE(manager.addArmatureFileInfo("anim/bomb.ExportJson"));
    const auto bomb = manager.getArmatureData("bomb");
    ASSERT_TRUE(bomb);
    EXPECT_EQ(bomb->bones.size(), 4u);
    EXPECT_NE(bomb->findMovement("blast"), nullptr);
    EXPECT_EQ(manager.getArmatureData("bombtexiao"), nullptr);
    EXPECT_EQ(manager.getArmatureData(""), nullptr);
}

TEST_F(ArmatureDataManagerTest, MissingOrUnusableFilesRegisterNothing) {
    EXPECT_FALSE(manager.addArmatureFileInfo("nowhere.ExportJson"));
    EXPECT_FALSE(manager.addArmatureFileInfo(""));
    // Among these are text cut off in the middle, a list without armatures and a bone that names
    // itself as its parent. Each must give false and leave no armature "x" behind.
    for (const char* text : {"", "{\"armatures\": [", R"({"armatures": []})",
                             R"({"armatures": [{"name": "x", "bones": [{"name": "b",
                                 "parent": "b"}]}]})"}) {
        SCOPED_TRACE(text);
        dir.write("bad.ExportJson", text);
        EXPECT_FALSE(manager.addArmatureFileInfo("bad.ExportJson"));
        EXPECT_EQ(manager.getArmatureData("x"), nullptr);
    }
}

TEST_F(ArmatureDataManagerTest, APartlyDamagedFileRegistersWhatIsUsable) {
    dir.write("mixed.ExportJson", R"({"armatures": [
        {"name": "broken", "bones": [{"name": "a", "x": "left"}]},
        {"name": "fine", "bones": [{"name": "a"}]}]})");
    // One usable armature is enough for success; the one with text in place of a number is left
    // out.
    EXPECT_TRUE(manager.addArmatureFileInfo("mixed.ExportJson"));
    EXPECT_EQ(manager.getArmatureData("broken"), nullptr);
    EXPECT_NE(manager.getArmatureData("fine"), nullptr);
}

TEST_F(ArmatureDataManagerTest, AFileIsReadOnceUntilRemoveAll) {
    const std::string one = R"({"armatures": [{"name": "a", "bones": [{"name": "x"}]}]})";
    const std::string two =
        R"({"armatures": [{"name": "a", "bones": [{"name": "x"}, {"name": "y"}]}]})";
    dir.write("a.ExportJson", one);
    ASSERT_TRUE(manager.addArmatureFileInfo("a.ExportJson"));
    const auto first = manager.getArmatureData("a");

    dir.write("a.ExportJson", two);
    // Reports success without reading the new text, so the lookup still returns the very same
    // object.
    EXPECT_TRUE(manager.addArmatureFileInfo("a.ExportJson"));
    EXPECT_EQ(manager.getArmatureData("a"), first);

    manager.removeAll();
    EXPECT_EQ(manager.getArmatureData("a"), nullptr);
    // Whoever holds the data keeps it.
    EXPECT_EQ(first->bones.size(), 1u);
    // With everything removed the file is read again, and now its two bones are found.
    ASSERT_TRUE(manager.addArmatureFileInfo("a.ExportJson"));
    EXPECT_EQ(manager.getArmatureData("a")->bones.size(), 2u);
}

TEST_F(ArmatureDataManagerTest, ALaterFileReplacesAnArmatureOfTheSameName) {
    dir.write("one.ExportJson", R"({"armatures": [{"name": "a"}, {"name": "b"}]})");
    dir.write("two.ExportJson", R"({"armatures": [{"name": "a", "bones": [{"name": "x"}]}]})");
    ASSERT_TRUE(manager.addArmatureFileInfo("one.ExportJson"));
    ASSERT_TRUE(manager.addArmatureFileInfo("two.ExportJson"));
    // The one bone shows that the second file's "a" took the place of the first, which had none.
    // Replacing goes by armature and not by file, so "b" stays.
    EXPECT_EQ(manager.getArmatureData("a")->bones.size(), 1u);
    EXPECT_NE(manager.getArmatureData("b"), nullptr);
}

} // namespace
} // namespace eng
