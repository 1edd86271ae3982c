/*
 * Packs small pictures side by side into 512 by 512 pages and hands out textures that refer to
 * their place in one. pack() frames the picture, looks for room page by page, opens a new page if
 * none has any, writes the block and records where the picture's pixels can be had again. That
 * record is shared with the page's own pixel source, which replays it to rebuild the whole page.
 * Room is handed out on shelves, rows of blocks set left to right, and is not given back while the
 * page lives.
 */
#include "engine/render/TextureAtlas.h"

#include "engine/render/SurfacePixels.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace eng {

namespace {

// Larger pictures are few and drawn once (backgrounds, frames); they gain nothing here.
constexpr int kMaxSide = 512 - 2 * TextureAtlas::kBorder;
// Caps pictures whose sides alone would pass: 508 by 129 (65532 texels) is taken, 300 by 300
// (90000) is not.
constexpr int kMaxArea = 256 * 256;

// The picture with `border` copies of its edge texels on every side, as rows of RGBA bytes.
std::vector<std::uint8_t> bordered(const SDL_Surface* rgba, int border) {
    // The picture must be at least 1 by 1, since clamp needs an upper bound no lower than 0.
    const int w = rgba->w + 2 * border;
    const int h = rgba->h + 2 * border;
    std::vector<std::uint8_t> block(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        // With a border of 2 and 10 rows, y from 0 to 13 reads rows 0, 0, 0, 1 and so on to 9, 9,
        // 9.
        const int sy = std::clamp(y - border, 0, rgba->h - 1);
        // Surface rows are pitch bytes apart and may be padded, while the block's rows are packed
        // tightly.
        const auto* source = static_cast<const std::uint8_t*>(rgba->pixels) + sy * rgba->pitch;
        std::uint8_t* row = block.data() + static_cast<std::size_t>(y) * w * 4;
        for (int x = 0; x < w; ++x) {
            const int sx = std::clamp(x - border, 0, rgba->w - 1);
            std::memcpy(row + x * 4, source + sx * 4, 4);
        }
    }
    return block;
}

SDL_Surface* blankPage() {
    SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(
        0, TextureAtlas::kPageSize, TextureAtlas::kPageSize, 32, SDL_PIXELFORMAT_RGBA32);
    if (page != nullptr) {
        // Zero bytes are transparent black, so room not yet taken shows nothing.
        SDL_memset(page->pixels, 0, static_cast<std::size_t>(page->pitch) * page->h);
    }
    return page;
}

// Checks no bounds: the caller makes sure that the w by h block lies wholly inside the page.
void copyInto(SDL_Surface* page, const std::vector<std::uint8_t>& block, int x, int y, int w,
              int h) {
    for (int row = 0; row < h; ++row) {
        std::memcpy(static_cast<std::uint8_t*>(page->pixels) + (y + row) * page->pitch + x * 4,
                    block.data() + static_cast<std::size_t>(row) * w * 4,
                    static_cast<std::size_t>(w) * 4);
    }
}

} // namespace

// The sides are tested before the product, which therefore cannot overflow. The longest side, 508,
// fills a page exactly once its borders are added.
bool TextureAtlas::accepts(int width, int height) {
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
           width * height <= kMaxArea;
}

// Width and height include the borders; x and y are set only on success. On an empty page a 36 by
// 36 block opens a shelf at y 0. A block 20 high then joins it at x 36, as 36 is within twice 20,
// but one 17 high opens a shelf at y 36.
bool TextureAtlas::place(Page& page, int width, int height, int& x, int& y) {
    // The lowest shelf the block fits on without wasting more than half its height.
    Shelf* best = nullptr;
    for (Shelf& shelf : page.shelves) {
        if (shelf.height >= height && shelf.height <= height * 2 &&
            shelf.used + width <= kPageSize && (best == nullptr || shelf.height < best->height)) {
            best = &shelf;
        }
    }
    if (best == nullptr) {
        if (page.nextShelfY + height > kPageSize || width > kPageSize) {
            return false;
        }
        // The first block fixes the shelf's height for good, so the next shelf can start right
        // below it.
        page.shelves.push_back({page.nextShelfY, height, 0});
        page.nextShelfY += height;
        best = &page.shelves.back();
    }
    x = best->used;
    y = best->y;
    best->used += width;
    return true;
}

TextureAtlas::Page* TextureAtlas::newPage() {
    // Shared with the lambda below, so that a rebuild sees members added after the page was made
    // and still works once clear() has dropped the Page.
    auto members = std::make_shared<std::vector<Member>>();
    // Put together again from the members' own pixels when a renderer needs the page after it
    // let go of its copy (a later renderer, or pixels read back).
    Texture::PixelSource source = [members]() -> SDL_Surface* {
        SDL_Surface* page = blankPage();
        if (page == nullptr) {
            return page;
        }
        for (const Member& m : *members) {
            SDL_Surface* picture = toRgba32(m.source ? m.source() : nullptr);
            if (picture == nullptr) {
                continue; // gone from disk: its place stays empty
            }
            const int w = picture->w + 2 * kBorder;
            const int h = picture->h + 2 * kBorder;
            // The source may now give a larger picture than was packed; a block that would cross
            // the page's edge is left out, as copyInto would write past it.
            if (m.x + w <= kPageSize && m.y + h <= kPageSize) {
                copyInto(page, bordered(picture, kBorder), m.x, m.y, w, h);
            }
            SDL_FreeSurface(picture);
        }
        return page;
    };
    auto texture = Texture::fromSurface(
        blankPage(), "atlas page " + std::to_string(pages_.size() + 1), std::move(source));
    if (texture == nullptr) {
        return nullptr;
    }
    pages_.push_back({std::move(texture), std::move(members), {}, 0});
    // Points into pages_, so it holds only until the vector next grows or is cleared.
    return &pages_.back();
}

std::shared_ptr<Texture> TextureAtlas::pack(const SDL_Surface* rgba, std::string name,
                                            Texture::PixelSource source) {
    // bordered() copies four bytes per texel, so other formats are turned away. The caller keeps
    // the surface in every case.
    if (rgba == nullptr || rgba->format->format != SDL_PIXELFORMAT_RGBA32 ||
        !accepts(rgba->w, rgba->h)) {
        return nullptr;
    }
    const int w = rgba->w + 2 * kBorder;
    const int h = rgba->h + 2 * kBorder;
    int x = 0;
    int y = 0;
    Page* page = nullptr;
    for (Page& candidate : pages_) {
        if (place(candidate, w, h, x, y)) {
            page = &candidate;
            break;
        }
    }
    if (page == nullptr) {
        page = newPage();
        // A new page has room for any accepted picture, at most 512 by 512 with its borders.
        if (page == nullptr || !place(*page, w, h, x, y)) {
            return nullptr;
        }
    }
    page->texture->writeRegion(bordered(rgba, kBorder).data(), x, y, w, h);
    // The member keeps the corner of the bordered block, the texture that of the picture itself: a
    // 32 by 32 picture whose block is at (0, 0) gets the place (2, 2, 32, 32). The source is
    // copied here because it is moved into the texture next.
    page->members->push_back({source, x, y});
    return Texture::inPage(page->texture,
                           Rect(static_cast<float>(x + kBorder), static_cast<float>(y + kBorder),
                                static_cast<float>(rgba->w), static_cast<float>(rgba->h)),
                           rgba->w, rgba->h, everyPixelOpaque(rgba), std::move(name),
                           std::move(source));
}

} // namespace eng
