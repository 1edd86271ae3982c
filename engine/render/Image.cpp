/*
 * Holds RGBA pixels in memory and moves them to and from files. Loading decodes through SDL_image,
 * converts to one pixel format and packs the rows; filling, pixel access and saving all index the
 * buffer by that same packed layout. PNG goes to PngEncoder, JPEG through temporary SDL surfaces.
 * Both savers first check the buffer's size against the dimensions, because these are public
 * fields that a caller can change separately.
 */
#include "engine/render/Image.h"

#include "engine/render/PngEncoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace eng {

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// A surface that views the image's pixels without copying them; valid while the image lives.
SurfacePtr viewOf(const Image& image) {
    // SDL wants a mutable pointer but only reads from a surface that is being saved.
    void* pixels = const_cast<std::uint8_t*>(image.pixels.data());
    return SurfacePtr(SDL_CreateRGBSurfaceWithFormatFrom(pixels, image.width, image.height, 32,
                                                         image.width * 4, SDL_PIXELFORMAT_RGBA32));
}

bool hasPixels(const Image& image) {
    return !image.empty() &&
           image.pixels.size() == static_cast<std::size_t>(image.width) * image.height * 4;
}

} // namespace

Image Image::filled(int width, int height, Color4B colour) {
    Image image;
    // A negative size becomes 0; cast to size_t it would otherwise ask for an enormous buffer.
    image.width = std::max(width, 0);
    image.height = std::max(height, 0);
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
        image.pixels[i] = colour.r;
        image.pixels[i + 1] = colour.g;
        image.pixels[i + 2] = colour.b;
        image.pixels[i + 3] = colour.a;
    }
    return image;
}

Color4B Image::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return {0, 0, 0, 0};
    }
    // In a picture 10 wide, (3, 2) is pixel 2 * 10 + 3 = 23, which starts at byte 92.
    const std::uint8_t* p = pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

void Image::setPixel(int x, int y, Color4B colour) {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return;
    }
    std::uint8_t* p = pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    p[0] = colour.r;
    p[1] = colour.g;
    p[2] = colour.b;
    p[3] = colour.a;
}

bool Image::savePng(const std::string& path) const {
    return hasPixels(*this) && PngEncoder::write(*this, path, PngEncoder::kFastLevel);
}

bool Image::saveJpeg(const std::string& path, int quality) const {
    if (!hasPixels(*this)) {
        return false;
    }
    const SurfacePtr view = viewOf(*this);
    if (view == nullptr) {
        return false;
    }
    // Drop the alpha channel before the encoder sees it, so the colours are written unblended.
    const SurfacePtr rgb(SDL_ConvertSurfaceFormat(view.get(), SDL_PIXELFORMAT_RGB24, 0));
    // IMG_SaveJPG returns 0 on success.
    return rgb != nullptr && IMG_SaveJPG(rgb.get(), path.c_str(), std::clamp(quality, 0, 100)) == 0;
}

std::optional<Image> Image::load(const std::string& path) {
    const SurfacePtr loaded(IMG_Load(path.c_str()));
    if (loaded == nullptr) {
        return std::nullopt;
    }
    // A decoded file may use a palette or lack alpha; after this each pixel is four bytes in R, G,
    // B, A order, whatever the machine's byte order.
    const SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (rgba == nullptr) {
        return std::nullopt;
    }
    Image image;
    image.width = rgba->w;
    image.height = rgba->h;
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
    image.pixels.resize(rowBytes * image.height);
    for (int y = 0; y < image.height; ++y) {
        // SDL may pad its rows, so pitch can exceed rowBytes; copying row by row leaves the
        // padding behind.
        std::memcpy(image.pixels.data() + y * rowBytes,
                    static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch, rowBytes);
    }
    return image;
}

} // namespace eng
