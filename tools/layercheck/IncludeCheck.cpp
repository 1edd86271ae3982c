/*
 * Walks a source tree, picks the quoted includes out of each C++ file line by line and checks them
 * against a LayerTable. sourcesBelow() lists the files relative to the root, the form in which the
 * table names folders, and includedPath() brings each include into that same form. checkTree()
 * then looks up both layers, asks the table whether the pair is allowed and collects what is not,
 * for describe() to turn into text.
 */
#include "tools/layercheck/IncludeCheck.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <regex>
#include <system_error>

namespace layercheck {

namespace fs = std::filesystem;

namespace {

bool isCppFile(const fs::path& path) {
    const std::string extension = path.extension().string();
    return extension == ".h" || extension == ".hpp" || extension == ".inl" || extension == ".cpp" ||
           extension == ".cc";
}

// Folders that hold no sources of the tree: git's, editors', and build trees.
bool isSkippedFolder(const fs::path& dir) {
    const std::string name = dir.filename().string();
    std::error_code ec;
    // A CMakeCache.txt gives away a build tree under any name; a folder called build is skipped
    // even without one.
    return (!name.empty() && name[0] == '.') || fs::exists(dir / "CMakeCache.txt", ec) ||
           name == "build";
}

std::vector<fs::path> sourcesBelow(const fs::path& root) {
    std::vector<fs::path> files;
    std::error_code ec;
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec);
    for (const fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
        // The walk yields what lies below the root, not the root itself, so a root of "." is not
        // taken for a hidden folder.
        if (it->is_directory(ec) && isSkippedFolder(it->path())) {
            it.disable_recursion_pending();
        } else if (it->is_regular_file(ec) && isCppFile(it->path())) {
            files.push_back(fs::relative(it->path(), root, ec));
        }
    }
    // Directory order is unspecified; sorting makes the report come out the same on each run.
    std::sort(files.begin(), files.end());
    return files;
}

// The include as a path from the root: next to the including file when it is there, else as
// written. nullopt when it leaves the root.
std::optional<std::string> includedPath(const fs::path& root, const fs::path& file,
                                        const std::string& include) {
    std::error_code ec;
    // Normalising resolves the dots without touching the disk: "../common/A.h" in
    // screens/menu/B.cpp becomes "screens/common/A.h".
    const fs::path beside = (file.parent_path() / include).lexically_normal();
    if (fs::is_regular_file(root / beside, ec)) {
        const std::string path = beside.generic_string();
        // In a normalised relative path, ".." can remain only at the front, where it means a place
        // above the root.
        if (path.starts_with("..")) {
            return std::nullopt;
        }
        return path;
    }
    // Not checked for existence, so a library header such as "nlohmann/json.hpp" comes through as
    // written and normally matches no row.
    return fs::path(include).lexically_normal().generic_string();
}

} // namespace

std::string describe(const Violation& violation) {
    std::string text = violation.file;
    if (violation.line > 0) {
        text += ":" + std::to_string(violation.line);
    }
    return text + ": " + violation.message;
}

std::vector<Violation> checkTree(const fs::path& root, const LayerTable& table) {
    // Built once, as compiling a regex is costly. The anchor passes over includes behind "//", and
    // angle-bracket includes do not match.
    static const std::regex quotedInclude(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<Violation> violations;
    for (const fs::path& file : sourcesBelow(root)) {
        const std::string name = file.generic_string();
        const Layer* from = table.layerOf(name);
        if (from == nullptr) {
            violations.push_back({name, 0, "the folder has no row in the layer table"});
            continue;
        }
        std::ifstream in(root / file);
        std::string text;
        std::smatch match;
        for (int line = 1; std::getline(in, text); ++line) {
            if (!std::regex_search(text, match, quotedInclude)) {
                continue;
            }
            const std::string include = match[1].str();
            const std::optional<std::string> path = includedPath(root, file, include);
            const Layer* to = path ? table.layerOf(*path) : nullptr;
            if (to != nullptr && !LayerTable::allows(*from, *to)) {
                violations.push_back(
                    {name, line,
                     from->folder + " may not include \"" + include + "\" (" + to->folder + ")"});
            }
        }
    }
    return violations;
}

} // namespace layercheck
