/*
 * Collects triangles in one batch, already transformed to pixels and sharing a texture, blend mode
 * and clip, and passes them to SDL in flush(). Whatever would change how or where the batch is
 * drawn, or bypasses it, has to flush first, or the drawing order and state would be wrong. Each
 * flush also feeds the frame's checksum and call count, which startCounting() resets. Targets hold
 * premultiplied colour, so clears and fills convert on the way in and pixel reads convert back on
 * the way out.
 */
#include "engine/render/Renderer.h"

#include "engine/base/Log.h"
#include "engine/render/RendererRegistry.h"
#include "engine/render/Texture.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdint>

namespace eng {

namespace {

// Video is started once per process and never stopped by the library: textures and other
// renderers may outlive any one Renderer.
bool ensureVideo(bool headless) {
    // If the program has already started video, its driver stays, even for a headless renderer.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        return true;
    }
    if (headless && SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
        // SDL reads this hint when the subsystem starts, so it has to be set before the call
        // below.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

// Tries an accelerated renderer unless software is asked for, and falls back to software if there
// is none. The result can therefore be a software renderer although options.software is false;
// null means that both failed.
SDL_Renderer* makeSdlRenderer(SDL_Window* window, const RendererOptions& options) {
    if (!options.software) {
        // Loaded once and kept: SDL unloads the GL library with the last GL window, and Mesa
        // leaves allocations behind each time it is unloaded (LeakSanitizer reports them).
        static const bool glLoaded = SDL_GL_LoadLibrary(nullptr) == 0;
        (void)glLoaded;
        Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
        if (options.vsync && !options.headless) {
            flags |= SDL_RENDERER_PRESENTVSYNC;
        }
        if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags)) {
            return renderer;
        }
        log::info("Renderer: no accelerated renderer (%s); using software", SDL_GetError());
    }
    // Draw straight into the window's own framebuffer. Otherwise SDL on Linux probes for
    // OpenGL with a throwaway window for every window surface, and may copy each frame
    // through a GL texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
}

// GL_RENDERER of the current GL context, if there is one.
std::string currentGlRenderer(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    // The test is for a prefix, so "opengl" and "opengles2" both pass. A current context is
    // required because glGetString gives nothing without one.
    if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr ||
        std::string(info.name).rfind("opengl", 0) != 0 || SDL_GL_GetCurrentContext() == nullptr) {
        return {};
    }
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString != nullptr ? getString(kGlRenderer) : nullptr;
    return name != nullptr ? reinterpret_cast<const char*>(name) : std::string();
}

SDL_Window* makeWindow(const RendererOptions& options) {
    Uint32 windowFlags = options.headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (options.resizable) {
        windowFlags |= SDL_WINDOW_RESIZABLE;
    }
    return SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            std::max(options.widthPx, 1), std::max(options.heightPx, 1),
                            windowFlags);
}

// Targets hold colour premultiplied by coverage (see Renderer.h); a clear colour must too.
Color4B premultiplied(Color4B c) {
    const auto scale = [a = c.a](std::uint8_t v) {
        // Adding 127 rounds to the nearest value: 200 at alpha 128 is 25727 / 255, giving 100.
        // Alpha 255 leaves the value as it is.
        return static_cast<std::uint8_t>((v * a + 127) / 255);
    };
    return {scale(c.r), scale(c.g), scale(c.b), c.a};
}

// The straight value of each premultiplied one, rounded, by alpha (row) and value (column): a
// look-up rather than a division per channel, which made reading back a 1080 x 1920 frame
// cost as much as drawing it. Alpha 0 gives black.
const std::array<std::uint8_t, 256 * 256>& unpremultiplied() {
    // Built on the first read and kept for the rest of the process. Row 0 is skipped by the loop
    // and so keeps its zeros.
    static const auto table = [] {
        std::array<std::uint8_t, 256 * 256> t{};
        for (int a = 1; a < 256; ++a) {
            for (int v = 0; v < 256; ++v) {
                // Value 100 at alpha 128 is 25564 / 128, giving 199, so a colour that started as
                // 200 can come back one lower. The limit is for values above their alpha: 200 at
                // alpha 100 would give 510.
                t[static_cast<std::size_t>(a * 256 + v)] =
                    static_cast<std::uint8_t>(std::min((v * 255 + a / 2) / a, 255));
            }
        }
        return t;
    }();
    return table;
}

void unpremultiply(std::uint8_t* p, std::uint8_t* const end) {
    const auto& table = unpremultiplied();
    for (; p + 4 <= end; p += 4) {
        const unsigned a = p[3];
        // Opaque pixels have the same value in both forms, so they skip the look-up.
        if (a == 255) {
            continue;
        }
        const std::uint8_t* row = table.data() + a * 256;
        p[0] = row[p[0]];
        p[1] = row[p[1]];
        p[2] = row[p[2]];
    }
}

void unpremultiply(Image& image) {
    unpremultiply(image.pixels.data(), image.pixels.data() + image.pixels.size());
}

SDL_Color toSdl(Color4B c) {
    return {c.r, c.g, c.b, c.a};
}

SDL_BlendMode toSdl(BlendMode mode) {
    return mode == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

} // namespace

Renderer::Renderer() = default;

std::unique_ptr<Renderer> Renderer::create(const RendererOptions& options) {
    if (!ensureVideo(options.headless)) {
        log::warning("Renderer: no video (%s)", SDL_GetError());
        return nullptr;
    }
    SDL_Window* window = makeWindow(options);
    if (window == nullptr) {
        log::warning("Renderer: no window (%s)", SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* sdlRenderer = makeSdlRenderer(window, options);
    // Asked right after creation, while the new renderer's GL context is still the current one.
    std::string glRenderer = sdlRenderer != nullptr ? currentGlRenderer(sdlRenderer) : "";
    if (sdlRenderer != nullptr && !options.software && options.avoidSoftwareGl &&
        isSoftwareRasteriser(glRenderer)) {
        // A window that had a GL context keeps its GL visual; a fresh one gets the plain
        // window surface.
        log::info("Renderer: GL draws on the CPU (%s); drawing with the software renderer "
                  "into the window surface instead",
                  glRenderer.c_str());
        // The renderer goes before the window it draws into. If the second window then fails,
        // nothing is left to release.
        SDL_DestroyRenderer(sdlRenderer);
        SDL_DestroyWindow(window);
        RendererOptions software = options;
        // With this set, makeSdlRenderer() skips its GL branch, so the second attempt cannot end
        // up on the same driver.
        software.software = true;
        window = makeWindow(software);
        if (window == nullptr) {
            log::warning("Renderer: no window (%s)", SDL_GetError());
            return nullptr;
        }
        sdlRenderer = makeSdlRenderer(window, software);
        // The name belonged to the renderer just destroyed, and glRendererName() must be empty for
        // a software one.
        glRenderer.clear();
    } else if (sdlRenderer != nullptr && options.avoidSoftwareGl && !glRenderer.empty()) {
        log::info("Renderer: GL on %s", glRenderer.c_str());
    }
    // Serves the first attempt and the software retry alike; window is whichever one is open now.
    if (sdlRenderer == nullptr) {
        log::warning("Renderer: no renderer (%s)", SDL_GetError());
        SDL_DestroyWindow(window);
        return nullptr;
    }
    // Not make_unique: the constructor is private so that only create() makes renderers.
    std::unique_ptr<Renderer> renderer(new Renderer());
    renderer->window_ = window;
    renderer->renderer_ = sdlRenderer;
    SDL_RendererInfo info;
    // Taken from SDL rather than from the options, because makeSdlRenderer() may have fallen back
    // to software. keepsWindowPicture() depends on the real answer.
    renderer->software_ =
        SDL_GetRendererInfo(sdlRenderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    renderer->damagePresentation_ = options.damagePresentation;
    renderer->glRenderer_ = glRenderer;
    // Done before the caller gets the renderer, so that a RenderTarget made from it can ask for
    // its generation.
    RendererRegistry::add(sdlRenderer);
    SDL_SetRenderDrawBlendMode(sdlRenderer, SDL_BLENDMODE_BLEND);
    const Size size = renderer->outputSizePixels();
    // Flips y: in a window 1280 pixels high, design y 0 maps to pixel 1280 and design y 1280 to
    // pixel 0.
    renderer->designToPixels_ =
        AffineTransform::translation(0.0f, size.height) * AffineTransform::scaling(1.0f, -1.0f);
    return renderer;
}

Renderer::~Renderer() {
    // Unregistered first: SDL frees this renderer's textures itself, so the Texture objects
    // that outlive it must not free theirs again.
    RendererRegistry::remove(renderer_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
}

void Renderer::setDesignToPixels(const AffineTransform& transform) {
    // Vertices are transformed as they are batched, so earlier draws keep the old mapping.
    designToPixels_ = transform;
}

Size Renderer::outputSizePixels() const {
    int w = 0;
    int h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) {
        return {};
    }
    return {static_cast<float>(w), static_cast<float>(h)};
}

// The flush comes first so that leftover triangles are drawn with their own state and counted in
// the old frame. The draw state returns to its default, but a clip given to setClip() stays in
// force across frames.
void Renderer::startCounting() {
    flush();
    setDrawState({});
    // SDL reports null when drawing goes to the window itself.
    if (SDL_GetRenderTarget(renderer_) == nullptr) {
        ++windowFrames_;
    }
    geometryCalls_ = 0;
    checksum_.reset();
    statedChecksum_.reset();
}

void Renderer::beginFrame(Color4B clear) {
    startCounting();
    // The colour is hashed as given, before premultiplying. With alpha 0, different colours thus
    // enter the checksum differently although they clear to the same pixels.
    checksum_.addBytes(&clear, sizeof(clear));
    const Color4B c = premultiplied(clear);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    // SDL clears the whole target here, whatever clip is set.
    SDL_RenderClear(renderer_);
}

void Renderer::setClip(const PixelBox* box) {
    flush();
    // An empty box lifts the outer clip just as null does. This differs from an empty clip in the
    // draw state, which drops every draw.
    outerClipped_ = box != nullptr && !box->empty();
    outerClip_ = outerClipped_ ? *box : PixelBox{};
    applyClip();
}

void Renderer::setDrawState(const DrawState& state) {
    // Returning without a flush lets draws that repeat the same state share one batch.
    if (state == state_) {
        return;
    }
    // Must run before state_ changes, because flush() takes the blend mode from it and the old
    // clip is still set in SDL.
    flush();
    const bool clipChanged = state.clipped != state_.clipped || !(state.clip == state_.clip);
    state_ = state;
    if (clipChanged) {
        applyClip();
    }
}

// Combines the outer clip from setClip() with the one in the draw state and gives SDL the result.
// If both are set, only their common pixels remain; if one is set, it applies alone.
void Renderer::applyClip() {
    clippedAway_ = false;
    PixelBox box;
    if (outerClipped_ && state_.clipped) {
        clippedAway_ = !outerClip_.intersects(state_.clip);
        box = clippedAway_ ? PixelBox{} : outerClip_.intersection(state_.clip);
    } else if (outerClipped_) {
        box = outerClip_;
    } else if (state_.clipped) {
        clippedAway_ = state_.clip.empty();
        box = state_.clip;
    }
    // An empty box means either that there is no clip or that the clips leave nothing. SDL's clip
    // is lifted in both cases, and clippedAway_ tells flush() to drop the draws in the second.
    if (box.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    // The box includes its last pixel, hence the added 1: minX 10 and maxX 19 make a width of 10.
    const SDL_Rect rect{box.minX, box.minY, box.maxX - box.minX + 1, box.maxY - box.minY + 1};
    SDL_RenderSetClipRect(renderer_, &rect);
}

void Renderer::fillBox(const PixelBox& box, Color4B colour) {
    if (box.empty()) {
        return;
    }
    // The fill goes straight to SDL, so triangles batched earlier must be handed over first or
    // they would cover it. The fill itself enters neither the checksum nor the call count.
    flush();
    const Color4B c = premultiplied(colour);
    const SDL_Rect rect{box.minX, box.minY, box.maxX - box.minX + 1, box.maxY - box.minY + 1};
    // Without blending, the fill replaces alpha as well as colour. The usual mode is put back
    // below.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(renderer_, &rect);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void Renderer::beginFrameWithoutClear() {
    startCounting();
}

void Renderer::drawTriangles(Texture* texture, std::span<const Vertex> vertices,
                             std::span<const int> indices) {
    append(texture, vertices, indices, designToPixels_);
}

void Renderer::drawTrianglesInPixels(Texture* texture, std::span<const Vertex> vertices,
                                     std::span<const int> indices) {
    static const AffineTransform identity;
    // The current mapping plays no part here, since the positions are already pixels of the
    // target.
    append(texture, vertices, indices, identity);
}

void Renderer::append(Texture* texture, std::span<const Vertex> vertices,
                      std::span<const int> indices, const AffineTransform& toPixels) {
    // Checked before the batch is touched, so a malformed mesh leaves the triangles collected so
    // far intact.
    if (vertices.empty() || !isValidMesh(vertices, indices)) {
        return;
    }
    SDL_Texture* sdlTexture = nullptr;
    if (texture != nullptr) {
        sdlTexture = texture->sdlTexture(renderer_);
        if (sdlTexture == nullptr) {
            return; // already logged by SDL; a missing picture draws nothing
        }
    }
    // One SDL_RenderGeometry call takes one texture, so a new one closes the batch. The assignment
    // has to follow the flush, which sets batchTexture_ to null.
    if (sdlTexture != batchTexture_) {
        flush();
        batchTexture_ = sdlTexture;
    }
    // Indices count from the mesh's own first vertex and must be shifted to its place in the
    // batch. With 4 vertices already there, a quad's 0, 1, 2, 0, 2, 3 become 4, 5, 6, 4, 6, 7.
    const auto base = static_cast<int>(batchVertices_.size());
    batchVertices_.reserve(batchVertices_.size() + vertices.size());
    for (const Vertex& v : vertices) {
        const Vec2 p = toPixels.apply(v.position);
        batchVertices_.push_back({{p.x, p.y}, toSdl(v.color), {v.texCoord.x, v.texCoord.y}});
    }
    // Vertices without indices are numbered in order, so both kinds of mesh can share a batch.
    if (indices.empty()) {
        for (int i = 0; i < static_cast<int>(vertices.size()); ++i) {
            batchIndices_.push_back(base + i);
        }
    } else {
        batchIndices_.reserve(batchIndices_.size() + indices.size());
        for (int i : indices) {
            batchIndices_.push_back(base + i);
        }
    }
}

void Renderer::drawQuad(Texture* texture, const std::array<Vertex, 4>& corners) {
    // Two triangles that share the diagonal from bottom-left to top-right.
    static constexpr std::array<int, 6> kQuadIndices = {0, 1, 2, 0, 2, 3};
    drawTriangles(texture, corners, kQuadIndices);
}

void Renderer::flush() {
    // A batch that is clipped away is emptied below without being drawn, hashed or counted.
    if (!batchIndices_.empty() && !clippedAway_) {
        // The texture enters by its address, not its content, so the same picture in another
        // texture counts as a different input.
        checksum_.add(reinterpret_cast<std::uintptr_t>(batchTexture_));
        checksum_.add(static_cast<std::uint64_t>(state_.blend));
        // SDL_Vertex is 8 bytes of position, 4 of colour and 8 of texture coordinates with no
        // padding between, so hashing the raw bytes reads no undefined ones.
        checksum_.addBytes(batchVertices_.data(), batchVertices_.size() * sizeof(SDL_Vertex));
        checksum_.addBytes(batchIndices_.data(), batchIndices_.size() * sizeof(int));
        // SDL keeps the blend mode on each texture, and the draw colour's for solid colour.
        const SDL_BlendMode blend = toSdl(state_.blend);
        if (batchTexture_ != nullptr) {
            SDL_SetTextureBlendMode(batchTexture_, blend);
        } else {
            SDL_SetRenderDrawBlendMode(renderer_, blend);
        }
        if (SDL_RenderGeometry(renderer_, batchTexture_, batchVertices_.data(),
                               static_cast<int>(batchVertices_.size()), batchIndices_.data(),
                               static_cast<int>(batchIndices_.size())) != 0) {
            log::warning("Renderer: SDL_RenderGeometry failed (%s)", SDL_GetError());
        }
        if (batchTexture_ == nullptr) {
            // The draw colour's mode is shared with other SDL calls on this renderer, so an
            // additive batch must not leave it changed.
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        }
        ++geometryCalls_;
    }
    // Clearing keeps the vectors' memory for the next batch.
    batchVertices_.clear();
    batchIndices_.clear();
    // After a flush no pointer to the texture remains, so its owner may destroy it.
    batchTexture_ = nullptr;
}

void Renderer::endFrame(bool present) {
    flush();
    if (present) {
        SDL_RenderPresent(renderer_);
    } else {
        // SDL queues draw commands until a present or a read; a frame that is never shown
        // must not leave its vertices queued behind it.
        SDL_RenderFlush(renderer_);
    }
}

void Renderer::presentRects(std::span<const PixelBox> boxes) {
    flush();
    if (!keepsWindowPicture()) {
        SDL_RenderPresent(renderer_);
        return;
    }
    // Runs the commands SDL has queued, so that the window surface holds the new pixels before
    // parts of it are sent.
    SDL_RenderFlush(renderer_);
    std::vector<SDL_Rect> rects;
    rects.reserve(boxes.size());
    for (const PixelBox& b : boxes) {
        if (!b.empty()) {
            rects.push_back({b.minX, b.minY, b.maxX - b.minX + 1, b.maxY - b.minY + 1});
        }
    }
    // With no box left there is nothing to send, and the window keeps showing what it did.
    if (!rects.empty() &&
        SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size())) != 0) {
        // A surface the window no longer has (resized under us): send it all instead.
        SDL_RenderPresent(renderer_);
    }
}

std::optional<Image> Renderer::readPixels() {
    flush();
    int w = 0;
    int h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) {
        return std::nullopt;
    }
    Image image;
    image.width = w;
    image.height = h;
    image.pixels.resize(static_cast<std::size_t>(w) * h * 4);
    // RGBA32 means the bytes lie in the order R, G, B, A on any machine, which unpremultiply()
    // needs to find alpha at p[3].
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.pixels.data(),
                             w * 4) != 0) {
        return std::nullopt;
    }
    unpremultiply(image);
    return image;
}

bool Renderer::readPixelsInto(Image& image, const PixelBox& box) {
    flush();
    int w = 0;
    int h = 0;
    // The image must match the target exactly and the box must lie inside it, because SDL writes
    // straight into the image's memory. A null-sized or partly outside box is refused before
    // anything is written.
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w != image.width ||
        h != image.height || image.pixels.size() != static_cast<std::size_t>(w) * h * 4 ||
        box.empty() || !PixelBox{0, 0, w - 1, h - 1}.contains(box)) {
        return false;
    }
    const std::size_t pitch = static_cast<std::size_t>(w) * 4;
    // The box's top-left pixel within the image: for a width of 100, minX 10 and minY 2 give 2 *
    // 400 + 40 = byte 840.
    std::uint8_t* const first =
        image.pixels.data() + static_cast<std::size_t>(box.minY) * pitch + box.minX * 4u;
    const SDL_Rect rect{box.minX, box.minY, box.maxX - box.minX + 1, box.maxY - box.minY + 1};
    // The pitch is that of the whole image, not of the box, so SDL steps over the pixels beside
    // the box from row to row.
    if (SDL_RenderReadPixels(renderer_, &rect, SDL_PIXELFORMAT_RGBA32, first,
                             static_cast<int>(pitch)) != 0) {
        return false;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(rect.w) * 4;
    // Only the box's own pixels are converted. Those beside it are straight already, and a second
    // pass would spoil them: 199 at alpha 128 would become 255.
    for (int y = 0; y < rect.h; ++y) {
        std::uint8_t* const row = first + static_cast<std::size_t>(y) * pitch;
        unpremultiply(row, row + rowBytes);
    }
    return true;
}

bool Renderer::isSoftwareRasteriser(const std::string& glRenderer) {
    static constexpr const char* kSoftware[] = {"llvmpipe", "softpipe", "SwiftShader",
                                                "Software Rasterizer", "swrast"};
    return std::any_of(std::begin(kSoftware), std::end(kSoftware), [&](const char* name) {
        // Drivers add details around these names, so a match anywhere in the string counts; case
        // matters. An empty name matches none of them.
        return glRenderer.find(name) != std::string::npos;
    });
}

std::string Renderer::backendName() const {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) != 0 || info.name == nullptr) {
        return {};
    }
    return info.name;
}

} // namespace eng
