/*
 * Holds a picture in up to three forms: pixels in memory, a copy on the GPU and a source that can
 * fetch the pixels again. The GPU copy is made when sdlTexture is first called for a renderer,
 * after which the memory copy is dropped if there is a source; loadPixels brings it back when
 * needed. A picture packed into a page hands out the page's GPU copy instead of its own. The
 * renderer's generation is stored beside the GPU copy, so that a copy whose renderer is gone is
 * forgotten and not destroyed.
 */
#include "engine/render/Texture.h"

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/RendererRegistry.h"
#include "engine/render/SurfacePixels.h"

#include <SDL.h>

#include <atomic>
#include <cstring>
#include <vector>

namespace eng {

namespace {

// Bytes R, G, B, A in memory whatever the host's byte order: what Image holds too.
constexpr Uint32 kPixelFormat = SDL_PIXELFORMAT_RGBA32;

// Atomic, so textures made on different threads get different ids; the first is 1.
std::uint64_t nextId() {
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

} // namespace

Texture::Texture() : id_(nextId()) {}

Texture::~Texture() {
    releaseSdlTexture();
    SDL_FreeSurface(surface_);
}

std::shared_ptr<Texture> Texture::fromSurface(SDL_Surface* surface, std::string name) {
    return fromSurface(surface, std::move(name), nullptr);
}

std::shared_ptr<Texture> Texture::fromSurface(SDL_Surface* surface, std::string name,
                                              PixelSource source) {
    // Ownership of the surface passes in here whether or not a texture results: it is either kept
    // or freed by the conversion.
    SDL_Surface* rgba = toRgba32(surface);
    if (rgba == nullptr) {
        return nullptr;
    }
    // The constructor is private so that every texture is owned by a shared_ptr.
    std::shared_ptr<Texture> texture(new Texture());
    texture->surface_ = rgba;
    texture->source_ = std::move(source);
    texture->width_ = rgba->w;
    texture->height_ = rgba->h;
    texture->opaque_ = everyPixelOpaque(rgba);
    texture->name_ = std::move(name);
    return texture;
}

std::shared_ptr<Texture> Texture::fromImage(const Image& image, std::string name) {
    // The buffer may be larger than needed but not smaller: 3 by 2 pixels need 24 bytes.
    if (image.empty() ||
        image.pixels.size() < static_cast<std::size_t>(image.width) * image.height * 4) {
        return nullptr;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, kPixelFormat);
    if (surface == nullptr) {
        return nullptr;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
    for (int y = 0; y < image.height; ++y) {
        // Copied row by row because the surface's pitch may exceed the tightly packed rows of the
        // image.
        std::memcpy(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch,
                    image.pixels.data() + y * rowBytes, rowBytes);
    }
    return fromSurface(surface, std::move(name));
}

std::shared_ptr<Texture> Texture::inPage(std::shared_ptr<Texture> page, Rect place, int width,
                                         int height, bool opaque, std::string name,
                                         PixelSource source) {
    if (page == nullptr) {
        return nullptr;
    }
    // No surface is set: single pixels are fetched through the source when asked for, and drawing
    // goes through the page.
    std::shared_ptr<Texture> texture(new Texture());
    texture->page_ = std::move(page);
    texture->place_ = place;
    texture->width_ = width;
    texture->height_ = height;
    texture->opaque_ = opaque;
    texture->name_ = std::move(name);
    texture->source_ = std::move(source);
    return texture;
}

bool Texture::loadPixels() const {
    if (surface_ == nullptr && source_) {
        SDL_Surface* again = toRgba32(source_());
        // The size has been handed out already, and pixelAt checks its coordinates against it, so
        // a smaller picture would be read past its end.
        if (again != nullptr && (again->w != width_ || again->h != height_)) {
            log::warning("Texture: '%s' changed size on disk; not reloaded", name_.c_str());
            SDL_FreeSurface(again);
            again = nullptr;
        }
        // If this is null, the source is asked again at the next call.
        surface_ = again;
    }
    return surface_ != nullptr;
}

Color4B Texture::pixelAt(int x, int y) const {
    // The coordinates are tested first, so a point outside is answered without loading anything.
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || !loadPixels()) {
        return {0, 0, 0, 0};
    }
    const auto* p =
        static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

SDL_Texture* Texture::sdlTexture(SDL_Renderer* renderer) {
    if (page_ != nullptr) {
        return page_->sdlTexture(renderer);
    }
    if (renderer == nullptr) {
        return nullptr;
    }
    // A new renderer can get the address of a freed one. The pointers then match, but generations
    // such as 3 and 4 tell them apart.
    const std::uint64_t generation = RendererRegistry::generationOf(renderer);
    if (texture_ != nullptr && owner_ == renderer && ownerGeneration_ == generation) {
        return texture_;
    }
    // There is room for one GPU copy only, so alternating between two renderers uploads the
    // picture again at each switch.
    releaseSdlTexture();
    if (!loadPixels()) {
        return nullptr;
    }
    texture_ = SDL_CreateTextureFromSurface(renderer, surface_);
    if (texture_ == nullptr) {
        return nullptr;
    }
    owner_ = renderer;
    ownerGeneration_ = generation;
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    // Sprites are scaled from design units to window pixels; linear filtering keeps edges soft.
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
    if (source_) {
        // On the GPU now, and to be had again if anyone asks: no need to keep a second copy.
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
    }
    return texture_;
}

void Texture::writeRegion(const std::uint8_t* pixels, int x, int y, int width, int height) {
    // A region that sticks out is refused whole, not clipped: x 60 with width 8 writes nothing to
    // a texture 64 wide.
    if (pixels == nullptr || x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > width_ ||
        y + height > height_) {
        return;
    }
    // The caller's rows are read as tightly packed RGBA, so 8 pixels take 32 bytes.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    if (surface_ != nullptr) {
        for (int row = 0; row < height; ++row) {
            std::memcpy(static_cast<std::uint8_t*>(surface_->pixels) + (y + row) * surface_->pitch +
                            x * 4,
                        pixels + row * rowBytes, rowBytes);
        }
    }
    if (texture_ != nullptr && RendererRegistry::isAlive(owner_, ownerGeneration_)) {
        const SDL_Rect rect{x, y, width, height};
        // The GPU copy may hold its texels in another order (SDL picks the renderer's format).
        Uint32 format = kPixelFormat;
        SDL_QueryTexture(texture_, &format, nullptr, nullptr, nullptr);
        if (format == kPixelFormat) {
            SDL_UpdateTexture(texture_, &rect, pixels, static_cast<int>(rowBytes));
        } else {
            std::vector<std::uint8_t> converted(rowBytes * static_cast<std::size_t>(height));
            if (SDL_ConvertPixels(width, height, kPixelFormat, pixels, static_cast<int>(rowBytes),
                                  format, converted.data(), static_cast<int>(rowBytes)) == 0) {
                SDL_UpdateTexture(texture_, &rect, converted.data(), static_cast<int>(rowBytes));
            }
        }
    }
}

void Texture::releaseSdlTexture() {
    if (texture_ != nullptr && RendererRegistry::isAlive(owner_, ownerGeneration_)) {
        SDL_DestroyTexture(texture_);
    }
    // Cleared in both cases, so a handle that is no longer valid is neither returned by sdlTexture
    // nor destroyed a second time.
    texture_ = nullptr;
    owner_ = nullptr;
    ownerGeneration_ = 0;
}

} // namespace eng
