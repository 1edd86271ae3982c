#pragma once

#include "tools/layercheck/LayerTable.h"

#include <filesystem>
#include <string>
#include <vector>

namespace layercheck {

// An include, or a file, that breaks the layer table.
struct Violation {
    std::string file; // relative to the root
    int line = 0;     // 0: the file as a whole
    std::string message;
};

// "rules/Board.h:3: rules may not include "engine/scene/Node.h" (engine)".
std::string describe(const Violation& violation);

// Reads every C++ source and header below `root` (hidden folders and build trees left out) and
// reports each quoted #include whose header lies in a layer the file's layer may not include,
// and each source in a folder that has no row in the table. An include is looked for next to
// the file first, then taken as a path from the root; a header of no layer (a third-party or
// test-support header) is allowed everywhere. In the order of files and lines.
std::vector<Violation> checkTree(const std::filesystem::path& root, const LayerTable& table);

} // namespace layercheck
