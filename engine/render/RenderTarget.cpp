/*
 * Lends a texture to the renderer as its drawing target and gives the earlier target back
 * afterwards. begin() or beginOver() saves the current target and mapping, drawing then goes
 * through the Renderer as usual, and end() restores both; active_ tells which side of that pair
 * the object is on. Each switch is preceded by a flush, because batched triangles land in whatever
 * target is set when they are flushed. saveToFile() builds on image(), which can read the texture
 * in either state.
 */
#include "engine/render/RenderTarget.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/RendererRegistry.h"

#include <SDL.h>

#include <filesystem>

namespace eng {

namespace {

constexpr int kJpegQuality = 90;

} // namespace

std::unique_ptr<RenderTarget> RenderTarget::create(Renderer& renderer, int widthPx, int heightPx) {
    if (widthPx <= 0 || heightPx <= 0) {
        return nullptr;
    }
    SDL_Renderer* sdlRenderer = renderer.sdlRenderer();
    SDL_Texture* texture = SDL_CreateTexture(sdlRenderer, SDL_PIXELFORMAT_RGBA8888,
                                             SDL_TEXTUREACCESS_TARGET, widthPx, heightPx);
    if (texture == nullptr) {
        log::warning("RenderTarget: cannot make a %dx%d target (%s)", widthPx, heightPx,
                     SDL_GetError());
        return nullptr;
    }
    // Not make_unique: the constructor is private so that a target always has a texture.
    std::unique_ptr<RenderTarget> target(new RenderTarget());
    target->renderer_ = &renderer;
    target->sdlRenderer_ = sdlRenderer;
    // Kept with the pointer for the destructor: an address alone could belong to a later SDL
    // renderer.
    target->generation_ = RendererRegistry::generationOf(sdlRenderer);
    target->texture_ = texture;
    target->width_ = widthPx;
    target->height_ = heightPx;
    return target;
}

RenderTarget::~RenderTarget() {
    // Renderer unregisters itself as it is destroyed, so this check must come before end(), which
    // uses renderer_.
    if (!RendererRegistry::isAlive(sdlRenderer_, generation_)) {
        return; // SDL freed the texture with its renderer
    }
    if (active_) {
        end();
    }
    SDL_DestroyTexture(texture_);
}

void RenderTarget::begin(Color4B clear) {
    if (active_) {
        return;
    }
    beginOver();
    // If beginOver() failed, the earlier target is still set, and clearing would wipe that one.
    if (active_) {
        renderer_->beginFrame(clear);
    }
}

void RenderTarget::beginOver() {
    if (active_) {
        return;
    }
    renderer_->flush();
    previousTarget_ = SDL_GetRenderTarget(sdlRenderer_);
    previousTransform_ = renderer_->designToPixels();
    if (SDL_SetRenderTarget(sdlRenderer_, texture_) != 0) {
        log::warning("RenderTarget: cannot draw into the target (%s)", SDL_GetError());
        return;
    }
    active_ = true;
    // This also resets the draw state, the call count and the checksum. end() brings back only the
    // target and the mapping.
    renderer_->beginFrameWithoutClear();
}

void RenderTarget::end() {
    if (!active_) {
        return;
    }
    renderer_->flush();
    SDL_SetRenderTarget(sdlRenderer_, previousTarget_);
    renderer_->setDesignToPixels(previousTransform_);
    active_ = false;
}

void RenderTarget::copyToOutput() {
    if (active_) {
        return;
    }
    renderer_->flush();
    // The texture holds premultiplied colour, which has to arrive unchanged. The copy bypasses the
    // batch, so it enters neither the call count nor the checksum.
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    if (SDL_RenderCopy(sdlRenderer_, texture_, nullptr, nullptr) != 0) {
        log::warning("RenderTarget: cannot copy the target (%s)", SDL_GetError());
    }
}

std::optional<Image> RenderTarget::image() {
    if (active_) {
        return renderer_->readPixels();
    }
    renderer_->flush();
    SDL_Texture* previous = SDL_GetRenderTarget(sdlRenderer_);
    if (SDL_SetRenderTarget(sdlRenderer_, texture_) != 0) {
        return std::nullopt;
    }
    auto pixels = renderer_->readPixels();
    // Restored whether or not the read succeeded. The mapping needs no saving, as nothing is drawn
    // in between.
    SDL_SetRenderTarget(sdlRenderer_, previous);
    return pixels;
}

bool RenderTarget::isContainedRelativePath(const std::string& fileName) {
    const std::filesystem::path path(fileName);
    if (fileName.empty() || path.has_root_path() || !path.has_filename()) {
        return false;
    }
    for (const auto& part : path) {
        // Whole components are compared: "a..b.png" passes, while "a/../b.png" is refused although
        // it would stay inside.
        if (part == "..") {
            return false;
        }
    }
    return true;
}

bool RenderTarget::saveToFile(const std::string& fileName, ImageFormat format, bool alpha) {
    if (!isContainedRelativePath(fileName)) {
        log::warning("RenderTarget: refusing to write '%s' outside the writable directory",
                     fileName.c_str());
        return false;
    }
    auto picture = image();
    if (!picture) {
        return false;
    }
    if (!alpha) {
        // Starts at the alpha byte of the first pixel. The colours are already straight, so
        // half-covered red becomes full red rather than dark red.
        for (std::size_t i = 3; i < picture->pixels.size(); i += 4) {
            picture->pixels[i] = 255;
        }
    }
    const std::filesystem::path path =
        std::filesystem::path(FileUtils::getInstance().getWritablePath()) / fileName;
    std::error_code error;
    // Folders that already exist are no error here.
    std::filesystem::create_directories(path.parent_path(), error);
    if (error) {
        return false;
    }
    return format == ImageFormat::Png ? picture->savePng(path.string())
                                      : picture->saveJpeg(path.string(), kJpegQuality);
}

} // namespace eng
