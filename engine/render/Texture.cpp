#include "engine/render/Texture.h"

#include "engine/render/Image.h"
#include "engine/render/RendererRegistry.h"

#include <SDL.h>

#include <cstring>

namespace eng {

namespace {

// Bytes R, G, B, A in memory whatever the host's byte order: what Image holds too.
constexpr Uint32 kPixelFormat = SDL_PIXELFORMAT_RGBA32;

} // namespace

Texture::~Texture() {
    releaseSdlTexture();
    SDL_FreeSurface(surface_);
}

std::shared_ptr<Texture> Texture::fromSurface(SDL_Surface* surface, std::string name) {
    if (surface == nullptr) {
        return nullptr;
    }
    SDL_Surface* rgba = surface;
    if (surface->format->format != kPixelFormat) {
        rgba = SDL_ConvertSurfaceFormat(surface, kPixelFormat, 0);
        SDL_FreeSurface(surface);
        if (rgba == nullptr) {
            return nullptr;
        }
    }
    // The constructor is private so that every texture is owned by a shared_ptr.
    std::shared_ptr<Texture> texture(new Texture());
    texture->surface_ = rgba;
    texture->width_ = rgba->w;
    texture->height_ = rgba->h;
    texture->name_ = std::move(name);
    return texture;
}

std::shared_ptr<Texture> Texture::fromImage(const Image& image, std::string name) {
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
        std::memcpy(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch,
                    image.pixels.data() + y * rowBytes, rowBytes);
    }
    return fromSurface(surface, std::move(name));
}

Color4B Texture::pixelAt(int x, int y) const {
    if (surface_ == nullptr || x < 0 || y < 0 || x >= width_ || y >= height_) {
        return {0, 0, 0, 0};
    }
    const auto* p =
        static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

SDL_Texture* Texture::sdlTexture(SDL_Renderer* renderer) {
    if (renderer == nullptr || surface_ == nullptr) {
        return nullptr;
    }
    const std::uint64_t generation = RendererRegistry::generationOf(renderer);
    if (texture_ != nullptr && owner_ == renderer && ownerGeneration_ == generation) {
        return texture_;
    }
    releaseSdlTexture();
    texture_ = SDL_CreateTextureFromSurface(renderer, surface_);
    if (texture_ == nullptr) {
        return nullptr;
    }
    owner_ = renderer;
    ownerGeneration_ = generation;
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    // Sprites are scaled from design units to window pixels; linear filtering keeps edges soft.
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
    return texture_;
}

void Texture::releaseSdlTexture() {
    if (texture_ != nullptr && RendererRegistry::isAlive(owner_, ownerGeneration_)) {
        SDL_DestroyTexture(texture_);
    }
    texture_ = nullptr;
    owner_ = nullptr;
    ownerGeneration_ = 0;
}

} // namespace eng
