#pragma once

#include <cstdint>

struct SDL_Renderer;

namespace eng {

// Which SDL renderers are alive. SDL frees a renderer's textures together with the renderer,
// so a texture made for a renderer that is gone must not be destroyed again; textures and
// render targets remember the generation they were made under and ask here before freeing.
class RendererRegistry {
public:
    // Registers a new renderer and returns its generation (never 0).
    static std::uint64_t add(SDL_Renderer* renderer);
    static void remove(SDL_Renderer* renderer);

    // Generation of a live renderer, 0 if it is not registered.
    static std::uint64_t generationOf(SDL_Renderer* renderer);

    // Whether `renderer` is still the one registered under `generation`. Generation 0 stands
    // for a renderer made outside our Renderer; its owner answers for its lifetime.
    static bool isAlive(SDL_Renderer* renderer, std::uint64_t generation);
};

} // namespace eng
