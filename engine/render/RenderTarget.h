#pragma once

#include "engine/math/AffineTransform.h"
#include "engine/math/Color4B.h"
#include "engine/render/Image.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

class Renderer;

// An off-screen picture the renderer can draw into instead of the window: screenshots and
// share pictures. Must not be used after its renderer is gone (destroying it then is safe).
class RenderTarget {
public:
    // An RGBA target of the given size; nullptr if the renderer cannot make one.
    [[nodiscard]] static std::unique_ptr<RenderTarget> create(Renderer& renderer, int widthPx,
                                                              int heightPx);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }

    // Sends the renderer's drawing here and clears with `clear`. The design-to-pixel mapping
    // stays as it was (set another between begin and end if the sizes differ); end() restores
    // the previous target and mapping.
    void begin(Color4B clear);
    // The same keeping what the target holds, to draw over part of it.
    void beginOver();
    void end();
    bool isActive() const { return active_; }

    // Draws the target's picture over the whole of the renderer's current target, pixel for
    // pixel, replacing what was there (no blending, no filtering): a cached picture shown.
    void copyToOutput();

    // The target's pixels as straight RGBA, rows top-down.
    [[nodiscard]] std::optional<Image> image();

    // Writes the picture to `fileName` inside the writable directory, creating folders named
    // in it. Without `alpha` every pixel is written opaque; JPEG never has alpha. False if the
    // name is empty, absolute or has a ".." component (it must stay inside the writable
    // directory), or if reading or writing fails.
    [[nodiscard]] bool saveToFile(const std::string& fileName, ImageFormat format, bool alpha);

    // Whether `fileName` names a file strictly inside a directory it is appended to.
    static bool isContainedRelativePath(const std::string& fileName);

private:
    RenderTarget() = default;

    Renderer* renderer_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::uint64_t generation_ = 0;
    SDL_Texture* texture_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    bool active_ = false;
    SDL_Texture* previousTarget_ = nullptr;
    AffineTransform previousTransform_;
};

} // namespace eng
