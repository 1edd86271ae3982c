#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace layercheck {

// One row of the layer table: a folder of the tree and the folders its files may include.
struct Layer {
    std::string folder;              // "screens/common", no trailing '/'
    std::vector<std::string> allows; // other folders; "*" lets it include anything
};

// The layer table (cmake/layers.txt): which folder may include which. A path belongs to the
// layer of the longest folder that holds it. tests/<folder>/... belongs to the layer of the
// top folder <folder> (tests/screens/common/ to screens) unless the table has a row for that
// tests/ folder itself.
class LayerTable {
public:
    // One row a line: a folder, then what it may include, blank-separated; '#' starts a
    // comment. nullopt, with the reason in `error`, for a row given twice or an empty table.
    [[nodiscard]] static std::optional<LayerTable> parse(std::string_view text,
                                                         std::string* error = nullptr);

    // The layer of a path relative to the root ("rules/Board.h"), or null when no row holds it.
    const Layer* layerOf(std::string_view path) const;

    // Whether a file of `from` may include a header of `to`: its own layer, the layers it
    // names, and every layer inside those (screens may include screens/common).
    static bool allows(const Layer& from, const Layer& to);

    const std::vector<Layer>& layers() const { return layers_; }

private:
    const Layer* longestRowHolding(std::string_view path) const;

    std::vector<Layer> layers_;
};

} // namespace layercheck
