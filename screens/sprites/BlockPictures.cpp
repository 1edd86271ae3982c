/*
 * Turns board positions and picture numbers into picture names, and gives a sprite its tile or,
 * failing that, a tile's size.
 */
#include "screens/sprites/BlockPictures.h"

#include "rules/BoardGeometry.h"

#include "engine/scene/Sprite.h"

#include <SDL_log.h>

std::string tilePictureFor(int row, int col) {
    return (row + col) % 2 == 0 ? "gridbg.png" : "gridbg2.png";
}

std::string blockFrameName(int pictureNumber) {
    std::string name = "s";
    name += std::to_string(pictureNumber);
    name += ".png";
    return name;
}

bool showTilePicture(eng::Sprite& sprite, int row, int col) {
    const std::string file = tilePictureFor(row, col);
    if (sprite.initWithFile(file)) {
        return true;
    }
    // Shared by all calls, so a board full of unreadable tiles logs one warning, which names the
    // first file that failed.
    static bool told = false;
    if (!told) {
        told = true;
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "the tile picture %s cannot be read",
                    file.c_str());
    }
    constexpr auto kCell = static_cast<float>(rules::kCellPitch);
    sprite.setContentSize({kCell, kCell});
    return false;
}
