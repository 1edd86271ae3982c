#include "support/TempDir.h"
#include "tools/layercheck/IncludeCheck.h"
#include "tools/layercheck/LayerTable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A tree with the game's layer table and one planted file whose third line is an include.
class PlantedTree {
public:
    PlantedTree() {
        dir_.write("cmake/layers.txt", readFile(BROVIK_SOURCE_DIR "/cmake/layers.txt"));
    }

    void plant(const std::string& file, const std::string& include,
               const char* headerAt = nullptr) {
        dir_.write(file, "// planted\n#pragma once\n#include \"" + include + "\"\n");
        // The header exists: next to the file for a relative include, else from the root.
        const bool relative = include.starts_with("..") || include.find('/') == std::string::npos;
        const std::filesystem::path header =
            relative ? (std::filesystem::path(file).parent_path() / include).lexically_normal()
                     : std::filesystem::path(include);
        dir_.write(headerAt != nullptr ? headerAt : header.string(), "#pragma once\n");
    }

    std::vector<layercheck::Violation> check() const {
        const auto table =
            layercheck::LayerTable::parse(readFile(dir_.file("cmake/layers.txt")), nullptr);
        EXPECT_TRUE(table.has_value());
        return table ? layercheck::checkTree(dir_.path(), *table)
                     : std::vector<layercheck::Violation>{};
    }

    const std::filesystem::path& root() const { return dir_.path(); }

private:
    TempDir dir_;
};

struct PlantedInclude {
    const char* file;
    const char* include;
    const char* message; // what the check says about line 3; null when the include is allowed
    const char* headerAt = nullptr; // where the header lies, if not where the include says
};

void PrintTo(const PlantedInclude& planted, std::ostream* out) {
    *out << planted.file << " including " << planted.include;
}

class LayerCheck : public testing::TestWithParam<PlantedInclude> {};

TEST_P(LayerCheck, JudgesAPlantedInclude) {
    const PlantedInclude& planted = GetParam();
    PlantedTree tree;
    tree.plant(planted.file, planted.include, planted.headerAt);
    const auto violations = tree.check();
    if (planted.message == nullptr) {
        EXPECT_TRUE(violations.empty()) << layercheck::describe(violations.front());
        return;
    }
    ASSERT_EQ(violations.size(), 1u);
    EXPECT_EQ(layercheck::describe(violations.front()),
              std::string(planted.file) + ":3: " + planted.message);
}

INSTANTIATE_TEST_SUITE_P(
    Layers, LayerCheck,
    testing::Values(
        // The rules know nothing of the engine, not even its value types.
        PlantedInclude{"rules/Board.h", "engine/scene/Node.h",
                       R"(rules may not include "engine/scene/Node.h" (engine))"},
        PlantedInclude{"rules/Board.h", "engine/math/Vec2.h",
                       R"(rules may not include "engine/math/Vec2.h" (engine/math))"},
        PlantedInclude{"rules/records/SavedGame.cpp", "../../engine/sound/AudioEngine.h",
                       R"(rules may not include "../../engine/sound/AudioEngine.h" (engine))"},
        PlantedInclude{"rules/Board.h", "util/BrovikStringConverter.h", nullptr},
        PlantedInclude{"rules/fast/FastBoard.inl", "engine/math/Rect.h",
                       R"(rules may not include "engine/math/Rect.h" (engine/math))"},
        // The engine knows nothing of the game.
        PlantedInclude{"engine/scene/Node.cpp", "rules/Board.h",
                       R"(engine may not include "rules/Board.h" (rules))"},
        PlantedInclude{"util/BrovikStringConverter.h", "engine/math/Vec2.h", nullptr},
        PlantedInclude{"util/BrovikStringConverter.h", "engine/scene/Node.h",
                       R"(util may not include "engine/scene/Node.h" (engine))"},
        // Services sit below the screens, start-up above everything.
        PlantedInclude{"services/manager/BrovikGameManage.cpp", "screens/game/GameScreen.h",
                       R"(services may not include "screens/game/GameScreen.h" (screens))"},
        PlantedInclude{"screens/game/GameScreen.cpp", "app/AppDelegate.h",
                       R"(screens may not include "app/AppDelegate.h" (app))"},
        PlantedInclude{"app/AppDelegate.cpp", "screens/Navigation.h", nullptr},
        PlantedInclude{"app/AppDelegate.cpp", "tools/brovik/replay/Replay.h",
                       R"(app may not include "tools/brovik/replay/Replay.h" (tools))"},
        // Inside the screens: the common parts see no screen, and navigation is on top.
        PlantedInclude{"screens/game/GameScreen.cpp", "screens/common/ModalLayer.h", nullptr},
        PlantedInclude{"screens/common/ModalLayer.cpp", "screens/Navigation.h",
                       R"(screens/common may not include "screens/Navigation.h" (screens))"},
        PlantedInclude{"screens/sprites/BrovikPendingNode.h", "GameScreen.h", nullptr},
        PlantedInclude{"screens/sprites/BrovikPendingNode.cpp", "../game/GameScreen.h",
                       R"(screens/sprites may not include "../game/GameScreen.h" (screens))"},
        // The tests of a layer keep its rules; the test helpers of a layer belong to it.
        PlantedInclude{"tests/services/manager/X.cpp", "screens/ScreenFixture.h",
                       R"(services may not include "screens/ScreenFixture.h" (screens))"},
        PlantedInclude{"tests/app/X.cpp", "services/manager/ManagerFixture.h", nullptr},
        PlantedInclude{"tests/rules/X.cpp", "support/TempDir.h", nullptr,
                       "tests/support/TempDir.h"}));

TEST(LayerCheckFolders, ASourceOutsideEveryLayerIsReported) {
    PlantedTree tree;
    tree.plant("net/Client.cpp", "rules/Board.h");
    const auto violations = tree.check();
    ASSERT_EQ(violations.size(), 1u);
    EXPECT_EQ(layercheck::describe(violations.front()),
              "net/Client.cpp: the folder has no row in the layer table");
}

// The program that ctest runs on the tree fails and names the line.
TEST(LayerCheckProgram, FailsOnAPlantedViolation) {
    PlantedTree tree;
    tree.plant("rules/Board.h", "engine/scene/Node.h");
    const std::string command =
        std::string(BROVIK_LAYERCHECK_PROGRAM) + " '" + tree.root().string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        output += buffer;
    }
    const int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(output.find("rules/Board.h:3: rules may not include \"engine/scene/Node.h\""),
              std::string::npos)
        << output;
}

} // namespace
