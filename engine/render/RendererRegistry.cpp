#include "engine/render/RendererRegistry.h"

#include <mutex>
#include <unordered_map>

namespace eng {

namespace {

struct Registry {
    std::mutex mutex;
    std::unordered_map<SDL_Renderer*, std::uint64_t> generations;
    std::uint64_t next = 1;
};

// Never destroyed: caches that are themselves static ask it about their renderers while the
// program exits, after a static registry would already be gone.
Registry& registry() {
    static Registry* const instance = new Registry;
    return *instance;
}

} // namespace

std::uint64_t RendererRegistry::add(SDL_Renderer* renderer) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    const std::uint64_t generation = r.next++;
    r.generations[renderer] = generation;
    return generation;
}

void RendererRegistry::remove(SDL_Renderer* renderer) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.generations.erase(renderer);
}

std::uint64_t RendererRegistry::generationOf(SDL_Renderer* renderer) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    const auto it = r.generations.find(renderer);
    return it == r.generations.end() ? 0 : it->second;
}

bool RendererRegistry::isAlive(SDL_Renderer* renderer, std::uint64_t generation) {
    return generation == 0 || generationOf(renderer) == generation;
}

} // namespace eng
