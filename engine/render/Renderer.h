#pragma once

#include "engine/math/AffineTransform.h"
#include "engine/math/Color4B.h"
#include "engine/math/Size.h"
#include "engine/render/DrawState.h"
#include "engine/render/FrameChecksum.h"
#include "engine/render/Image.h"
#include "engine/render/PixelBox.h"
#include "engine/render/Vertex.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_Window;

namespace eng {

class Texture;

struct RendererOptions {
    // No display needed: the `offscreen` video driver (unless SDL_VIDEODRIVER says otherwise)
    // and a hidden window.
    bool headless = false;
    int widthPx = 720;
    int heightPx = 1280;
    std::string title;
    bool resizable = false;
    // SDL's software renderer: slower, but the same pixels on every machine (golden images).
    bool software = false;
    // Take the accelerated renderer only if a GPU draws for it: where its GL driver is a
    // software rasteriser (llvmpipe, softpipe, SwiftShader), SDL's software renderer drawing
    // into the window surface costs far less, since it sends only what changed.
    bool avoidSoftwareGl = false;
    // Wait for the display's refresh on present (window mode only).
    bool vsync = false;
    // With the software renderer: frames redraw and send only what changed, the window's
    // surface keeping the rest (Renderer::keepsWindowPicture). Off: every frame is composed
    // as on the GPU (a cached picture plus the live draws) and presented whole.
    bool damagePresentation = true;
};

// A window and its SDL renderer, drawing textured triangles given in design units.
//
// Alpha: textures and vertex colours are straight (not premultiplied) alpha, blended with
// SDL_BLENDMODE_BLEND. What accumulates in the window or a render target is then colour
// premultiplied by coverage; readPixels() turns it back into straight alpha.
//
// Consecutive draws with the same texture are batched into one SDL_RenderGeometry call; the
// batch is flushed when the texture changes, the target changes, pixels are read and at
// endFrame. Textures given to draw calls must stay alive until then.
class Renderer {
public:
    // nullptr if the video subsystem, the window or the renderer cannot be made; SDL_GetError()
    // then tells why.
    [[nodiscard]] static std::unique_ptr<Renderer> create(const RendererOptions& options);

    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Maps design units (y up) to pixels of the current target (y down). Until set, design
    // units are window pixels with the origin at the bottom-left corner.
    void setDesignToPixels(const AffineTransform& transform);
    const AffineTransform& designToPixels() const { return designToPixels_; }

    // Size of the current target in pixels: the window's drawable area or a render target.
    Size outputSizePixels() const;

    // Clears the current target and starts counting the frame's draw calls.
    void beginFrame(Color4B clear);

    // Triangles given by `indices` into `vertices` (three per triangle); with no indices the
    // vertices themselves are taken three by three. A null texture draws solid colour.
    // Malformed input (an index out of range, a count not a multiple of three) draws nothing.
    void drawTriangles(Texture* texture, std::span<const Vertex> vertices,
                       std::span<const int> indices = {});

    // Corners in the order bottom-left, bottom-right, top-right, top-left.
    void drawQuad(Texture* texture, const std::array<Vertex, 4>& corners);

    // The same with positions already in pixels of the current target (a DrawList's).
    void drawTrianglesInPixels(Texture* texture, std::span<const Vertex> vertices,
                               std::span<const int> indices);

    // Draws from now on change only the pixels of `box` (null: the whole target again).
    void setClip(const PixelBox* box);
    // The blend mode and clip of draws from now on (a draw's clip meets the one of setClip).
    void setDrawState(const DrawState& state);
    const DrawState& drawState() const { return state_; }
    // Sets every pixel of `box` to `colour`, replacing what was there.
    void fillBox(const PixelBox& box, Color4B colour);

    // Starts counting the frame's draw calls without clearing: for a frame whose first draw
    // replaces every pixel (a cached picture copied over the whole target).
    void beginFrameWithoutClear();

    // Flushes the batch and, if `present`, shows the frame. Read pixels before presenting:
    // after a present the back buffer's content is undefined on accelerated backends.
    void endFrame(bool present);

    // Hands the batched triangles to SDL.
    void flush();

    // The current target's pixels as straight RGBA, rows top-down; nullopt if SDL cannot
    // read them.
    [[nodiscard]] std::optional<Image> readPixels();
    // Reads `box` of the current target into the same pixels of `image` (of the target's
    // size), as readPixels would; false if the box does not fit in both or SDL cannot read it.
    [[nodiscard]] bool readPixelsInto(Image& image, const PixelBox& box);

    // SDL_RenderGeometry calls since beginFrame (how well batching works).
    int geometryCallsThisFrame() const { return geometryCalls_; }
    // A hash of everything drawn since beginFrame (clear colour, textures, triangles in
    // pixels), complete once the batch is flushed: equal for frames that look alike.
    std::uint64_t frameChecksum() const {
        return statedChecksum_ ? *statedChecksum_ : checksum_.value();
    }
    // Whoever draws a frame partly from cached pictures states its checksum (one that covers
    // what the cached pictures show); it holds until the next beginFrame.
    void setFrameChecksum(std::uint64_t checksum) { statedChecksum_ = checksum; }

    bool isSoftware() const { return software_; }
    // SDL's software renderer drawing into the window's own surface: what was drawn stays
    // there from frame to frame, so a frame may redraw only what changed and send only those
    // rectangles (presentRects).
    bool keepsWindowPicture() const { return software_ && damagePresentation_; }
    // Shows the frame by sending only `boxes` of the window surface to the display; the rest
    // of the window keeps what it showed. Only where keepsWindowPicture(); elsewhere the whole
    // frame is presented.
    void presentRects(std::span<const PixelBox> boxes);
    // Frames begun on the window (not on a render target) since the renderer was made: who
    // keeps a picture of the window sees when someone else drew on it.
    std::uint64_t windowFramesBegun() const { return windowFrames_; }
    // SDL's name of the backend ("software", "opengl", "opengles2", ...).
    std::string backendName() const;
    // The GL driver's name of the renderer that draws (GL_RENDERER) for a GL backend; empty
    // for the others.
    std::string glRendererName() const { return glRenderer_; }

    // Whether a GL renderer of this name rasterises on the CPU.
    static bool isSoftwareRasteriser(const std::string& glRenderer);

    SDL_Window* sdlWindow() const { return window_; }
    SDL_Renderer* sdlRenderer() const { return renderer_; }

private:
    Renderer();
    void append(Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices,
                const AffineTransform& toPixels);
    void startCounting();
    void applyClip();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool software_ = false;
    bool damagePresentation_ = true;
    std::string glRenderer_;
    AffineTransform designToPixels_;

    DrawState state_;
    bool outerClipped_ = false;
    PixelBox outerClip_;
    // The clips leave no pixel: draws are dropped.
    bool clippedAway_ = false;
    SDL_Texture* batchTexture_ = nullptr;
    std::vector<SDL_Vertex> batchVertices_;
    std::vector<int> batchIndices_;
    int geometryCalls_ = 0;
    std::uint64_t windowFrames_ = 0;
    FrameChecksum checksum_;
    std::optional<std::uint64_t> statedChecksum_;
};

} // namespace eng
