#pragma once

#include "engine/math/Color4B.h"
#include "engine/math/Rect.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace eng {

struct Image;

// A decoded picture, and its copy on the GPU once it has one.
//
// Pixels are straight (not premultiplied) RGBA, 8 bits per channel. A texture whose pixels
// can be had again (decoded from its file, or put together from its parts) lets go of them
// once they are uploaded and decodes them again only if they are read back (pixelAt) or a new
// renderer needs them; one made from pixels in memory keeps them. Sizes, opacity and frames
// work without any renderer (tests of the scene graph).
//
// A small picture may live in a page shared with others (TextureAtlas): it keeps its own
// size, name and pixels, but is drawn from the page, through SpriteFrame::wholeTexture, which
// maps it to its place there.
class Texture {
public:
    // Pixels again, as a surface of the texture's size in RGBA32; null if they cannot be had.
    using PixelSource = std::function<SDL_Surface*()>;

    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Takes ownership of the surface and keeps it; nullptr if the surface is null.
    static std::shared_ptr<Texture> fromSurface(SDL_Surface* surface, std::string name);
    // Copies the image's pixels; nullptr if the image is empty.
    static std::shared_ptr<Texture> fromImage(const Image& image, std::string name);
    // Takes ownership of a surface whose pixels `source` can give again, so that they need
    // not stay in memory once uploaded.
    static std::shared_ptr<Texture> fromSurface(SDL_Surface* surface, std::string name,
                                                PixelSource source);
    // A picture of the given size kept in `page` at `place` (pixels of the page). Its own
    // pixels come from `source` when read back.
    static std::shared_ptr<Texture> inPage(std::shared_ptr<Texture> page, Rect place, int width,
                                           int height, bool opaque, std::string name,
                                           PixelSource source);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& name() const { return name_; }
    // Unique for the process's lifetime: unlike the address, never shared with a texture that
    // came before.
    std::uint64_t id() const { return id_; }
    // Every texel is fully opaque, so a quad of it at full opacity hides what is beneath.
    bool isOpaque() const { return opaque_; }

    // The page this picture is drawn from, and where in it; null for a texture of its own.
    const std::shared_ptr<Texture>& page() const { return page_; }
    Rect placeInPage() const { return place_; }

    // The pixel at (x, y), origin top-left; transparent black outside the picture.
    Color4B pixelAt(int x, int y) const;
    // Whether the decoded pixels are in memory now.
    bool hasPixelsInMemory() const { return surface_ != nullptr; }

    // The SDL texture for `renderer`, created on first use; nullptr if that fails. For a
    // picture in a page, the page's.
    SDL_Texture* sdlTexture(SDL_Renderer* renderer);

    // Puts `pixels` (RGBA32, rows of `width` * 4 bytes) at `place` into the texture, in memory
    // and on the GPU, whichever it has. For pages.
    void writeRegion(const std::uint8_t* pixels, int x, int y, int width, int height);

private:
    Texture();
    void releaseSdlTexture();
    // Makes sure the pixels are in memory; false if they cannot be had.
    bool loadPixels() const;

    mutable SDL_Surface* surface_ = nullptr;
    PixelSource source_;
    SDL_Texture* texture_ = nullptr;
    SDL_Renderer* owner_ = nullptr;
    std::uint64_t ownerGeneration_ = 0;
    std::shared_ptr<Texture> page_;
    Rect place_;
    int width_ = 0;
    int height_ = 0;
    bool opaque_ = false;
    std::uint64_t id_ = 0;
    std::string name_;
};

} // namespace eng
