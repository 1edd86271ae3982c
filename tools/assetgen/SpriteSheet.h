#pragma once

#include "Canvas.h"
#include "NamedPicture.h"

#include <optional>
#include <string>
#include <vector>

namespace assetgen {

// Named pictures packed into one texture, with the property list that tells where each is.
class SpriteSheet {
public:
    using Frame = NamedPicture;
    struct Placement {
        std::string name;
        int x;
        int y;
        int width;
        int height;
    };

    // Shelf packing: frames sorted by height (then width, then name) fill rows left to right,
    // `padding` transparent pixels round each, no rotation. nullopt if they do not fit in
    // `width` x `maxHeight` or two frames share a name.
    [[nodiscard]] static std::optional<SpriteSheet> pack(std::vector<Frame> frames, int width,
                                                         int maxHeight, int padding);

    const Canvas& texture() const { return texture_; }
    const std::vector<Placement>& placements() const { return placements_; }

    // The sheet as an XML property list in format 2, frames in name order.
    std::string plist(const std::string& textureFileName) const;

private:
    SpriteSheet(Canvas texture, std::vector<Placement> placements)
        : texture_(std::move(texture)), placements_(std::move(placements)) {}

    Canvas texture_;
    std::vector<Placement> placements_;
};

} // namespace assetgen
