#pragma once

#include "engine/math/Color4B.h"

#include <cstdint>
#include <memory>
#include <string>

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace eng {

struct Image;

// A decoded picture. The pixels are kept in memory so that sizes and frames work without a
// renderer (tests of the scene graph); the GPU texture is made on first draw.
// Pixels are straight (not premultiplied) RGBA, 8 bits per channel.
class Texture {
public:
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Takes ownership of the surface; nullptr if the surface is null.
    static std::shared_ptr<Texture> fromSurface(SDL_Surface* surface, std::string name);
    // Copies the image's pixels; nullptr if the image is empty.
    static std::shared_ptr<Texture> fromImage(const Image& image, std::string name);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& name() const { return name_; }

    // The pixel at (x, y), origin top-left; transparent black outside the picture.
    Color4B pixelAt(int x, int y) const;

    // The SDL texture for `renderer`, created on first use; nullptr if that fails.
    SDL_Texture* sdlTexture(SDL_Renderer* renderer);

private:
    Texture() = default;
    void releaseSdlTexture();

    SDL_Surface* surface_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_Renderer* owner_ = nullptr;
    std::uint64_t ownerGeneration_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::string name_;
};

} // namespace eng
