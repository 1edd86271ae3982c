#pragma once

#include "engine/render/Renderer.h"

#include <memory>

namespace test_support {

// A hidden window of the given size and its renderer. SDL's own software renderer mis-draws
// large textured quads, so the accelerated one (llvmpipe under the offscreen driver) is taken
// when there is one; null if neither can be made (SDL_GetError() says why).
inline std::unique_ptr<eng::Renderer> makeHeadlessRenderer(int width, int height) {
    eng::RendererOptions options;
    options.headless = true;
    options.widthPx = width;
    options.heightPx = height;
    auto renderer = eng::Renderer::create(options);
    if (renderer == nullptr) {
        options.software = true;
        renderer = eng::Renderer::create(options);
    }
    return renderer;
}

} // namespace test_support
