/*
 * Reads the layer table from text and answers two questions about it: which row a path belongs to,
 * and whether one row may include another. parse() strips trailing slashes and refuses repeated
 * folders, and the lookups rely on both. Folders are compared as text with '/' as the boundary;
 * the disk is not consulted.
 */
#include "tools/layercheck/LayerTable.h"

#include <sstream>

namespace layercheck {

namespace {

// "screens/common/ModalLayer.h" lies in "screens" and in "screens/common", not in "screen".
bool isInside(std::string_view path, std::string_view folder) {
    // The length test comes first, so that reading the character after the folder stays within the
    // path.
    return path.size() > folder.size() && path.substr(0, folder.size()) == folder &&
           path[folder.size()] == '/';
}

bool isSameOrInside(std::string_view path, std::string_view folder) {
    return path == folder || isInside(path, folder);
}

} // namespace

std::optional<LayerTable> LayerTable::parse(std::string_view text, std::string* error) {
    LayerTable table;
    std::istringstream lines{std::string(text)};
    std::string line;
    while (std::getline(lines, line)) {
        // Without a '#', find() gives npos and substr() keeps the whole line.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        Layer layer;
        if (!(words >> layer.folder)) {
            continue;
        }
        // isInside() expects the '/' right after the folder's name, so "rules/" would hold no
        // path. Stripping it also makes "rules" and "rules/" count as the same row below.
        while (!layer.folder.empty() && layer.folder.back() == '/') {
            layer.folder.pop_back();
        }
        for (std::string word; words >> word;) {
            while (word.size() > 1 && word.back() == '/') {
                word.pop_back();
            }
            layer.allows.push_back(word);
        }
        for (const Layer& earlier : table.layers_) {
            if (earlier.folder == layer.folder) {
                if (error != nullptr) {
                    *error = "the folder " + layer.folder + " has two rows";
                }
                return std::nullopt;
            }
        }
        table.layers_.push_back(std::move(layer));
    }
    if (table.layers_.empty()) {
        if (error != nullptr) {
            *error = "the table has no rows";
        }
        return std::nullopt;
    }
    return table;
}

// For "screens/common/ModalLayer.h" a row "screens/common" beats "screens" in either order. Two
// rows of equal length cannot both match, as parse() refuses repeats. The pointer refers into
// layers_ and lives no longer than the table.
const Layer* LayerTable::longestRowHolding(std::string_view path) const {
    const Layer* best = nullptr;
    for (const Layer& layer : layers_) {
        if (isInside(path, layer.folder) &&
            (best == nullptr || layer.folder.size() > best->folder.size())) {
            best = &layer;
        }
    }
    return best;
}

const Layer* LayerTable::layerOf(std::string_view path) const {
    constexpr std::string_view kTests = "tests/";
    if (path.substr(0, kTests.size()) == kTests) {
        // Rows written for the tests folder win, so this must run before the prefix is removed.
        if (const Layer* own = longestRowHolding(path)) {
            return own;
        }
        path.remove_prefix(kTests.size());
        // The tests of a layer may use all of it: tests/screens/common/ is of screens.
        const std::string_view top = path.substr(0, path.find('/'));
        for (const Layer& layer : layers_) {
            if (layer.folder == top) {
                return &layer;
            }
        }
    }
    // Also reached by a test path whose top folder has no row of its own, now without "tests/", so
    // a deeper row can still hold it.
    return longestRowHolding(path);
}

// The free pass goes downwards only: screens may include screens/common, but screens/common needs
// "screens" or "*" in its own row to include screens.
bool LayerTable::allows(const Layer& from, const Layer& to) {
    if (isSameOrInside(to.folder, from.folder)) {
        return true;
    }
    for (const std::string& allowed : from.allows) {
        if (allowed == "*" || isSameOrInside(to.folder, allowed)) {
            return true;
        }
    }
    return false;
}

} // namespace layercheck
