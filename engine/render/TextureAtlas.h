#pragma once

#include "engine/render/Texture.h"

#include <memory>
#include <string>
#include <vector>

struct SDL_Surface;

namespace eng {

// Small pictures packed into shared pages as they are loaded, so that a frame drawing many of
// them (board tiles, digit strips, masks) binds one texture and batches into one draw call.
// Each picture keeps its own Texture (name, size, opacity, pixels read back); sprites draw it
// from its place in the page. Every picture is framed by copies of its edge texels, so a
// scaled or filtered sprite samples exactly what it would sample from a texture of its own.
class TextureAtlas {
public:
    static constexpr int kPageSize = 512;
    // Copies of the edge texels round each picture.
    static constexpr int kBorder = 2;

    // Small enough to share a page.
    static bool accepts(int width, int height);

    // A texture for the decoded picture `rgba` (RGBA32; still the caller's), placed in a page
    // with room for it; nullptr if it is not small enough. `source` gives its pixels again
    // (a page lets go of its pixels once uploaded and puts them together again when needed).
    std::shared_ptr<Texture> pack(const SDL_Surface* rgba, std::string name,
                                  Texture::PixelSource source);

    // Forgets the pages; textures made from them keep theirs alive.
    void clear() { pages_.clear(); }
    std::size_t pageCount() const { return pages_.size(); }

private:
    struct Member {
        Texture::PixelSource source;
        int x = 0; // where the bordered block starts in the page
        int y = 0;
    };
    struct Shelf {
        int y = 0;
        int height = 0;
        int used = 0;
    };
    struct Page {
        std::shared_ptr<Texture> texture;
        std::shared_ptr<std::vector<Member>> members;
        std::vector<Shelf> shelves;
        int nextShelfY = 0;
    };

    static bool place(Page& page, int width, int height, int& x, int& y);
    Page* newPage();

    std::vector<Page> pages_;
};

} // namespace eng
