// brovik_layercheck [ROOT [TABLE]]: fails, naming file and line, when a file of the tree
// includes a header of a layer its own layer may not include (cmake/layers.txt).
#include "tools/layercheck/IncludeCheck.h"
#include "tools/layercheck/LayerTable.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

int main(int argc, char** argv) {
    const std::filesystem::path root = argc > 1 ? argv[1] : ".";
    const std::filesystem::path tableFile = argc > 2 ? argv[2] : root / "cmake" / "layers.txt";
    std::ifstream in(tableFile);
    if (!in) {
        std::cerr << "layercheck: cannot read " << tableFile.string() << "\n";
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    const auto table = layercheck::LayerTable::parse(text.str(), &error);
    if (!table) {
        std::cerr << "layercheck: " << tableFile.string() << ": " << error << "\n";
        return 2;
    }
    const auto violations = layercheck::checkTree(root, *table);
    for (const layercheck::Violation& violation : violations) {
        std::cerr << layercheck::describe(violation) << "\n";
    }
    if (!violations.empty()) {
        std::cerr << "layercheck: " << violations.size()
                  << " include(s) break the layers of cmake/layers.txt\n";
        return 1;
    }
    return 0;
}
