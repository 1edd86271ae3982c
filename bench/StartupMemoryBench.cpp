// Peak memory of the game's start-up against a minimal program that loads the same pictures.
//
// Each side runs as a process of its own (this program started again), on a headless window
// of the default size, 540 x 960, with the silent sound engine:
//   --game      the real start-up through the desktop window loop (the launch, the main menu,
//               60 frames of it), then writes the picture files it loaded;
//   --floor F   a renderer of the same size that loads each picture named in F, makes its
//               texture, frees the decoded copy, and draws one frame.
// Both print their peak resident size; run without arguments, the program runs both and
// prints the ratio.
#include "GameBench.h"

#include "engine/app/WindowRunner.h"
#include "engine/render/TextureCache.h"

#include <SDL_image.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

int game(const std::string& listFile) {
    bench::DataDir dir;
    bench::ProcessSetUp process(dir.path());
    bench::LaunchHook app({});
    eng::WindowOptions options;
    options.widthPx = kWidth;
    options.heightPx = kHeight;
    options.headless = true;
    options.maxFrames = 60;
    if (eng::runWindowed(app, options) != 0) {
        return 1;
    }
    std::ofstream list(listFile);
    for (const std::string& file : eng::TextureCache::getInstance().loadedFiles()) {
        list << file << '\n';
    }
    std::printf("pictures %zu\n", eng::TextureCache::getInstance().loadedFiles().size());
    std::printf("peak_kib %ld\n", bench::peakKilobytes());
    return 0;
}

int floorProgram(const std::string& listFile) {
    eng::RendererOptions options;
    options.headless = true;
    options.widthPx = kWidth;
    options.heightPx = kHeight;
    auto renderer = eng::Renderer::create(options);
    if (!renderer) {
        return 1;
    }
    std::ifstream list(listFile);
    std::vector<SDL_Texture*> textures;
    for (std::string file; std::getline(list, file);) {
        if (SDL_Surface* surface = IMG_Load(file.c_str())) {
            textures.push_back(SDL_CreateTextureFromSurface(renderer->sdlRenderer(), surface));
            SDL_FreeSurface(surface);
        }
    }
    renderer->beginFrame({0, 0, 0, 255});
    for (SDL_Texture* texture : textures) {
        SDL_RenderCopy(renderer->sdlRenderer(), texture, nullptr, nullptr);
    }
    renderer->endFrame(true);
    bench::sync(*renderer);
    std::printf("pictures %zu\n", textures.size());
    std::printf("peak_kib %ld\n", bench::peakKilobytes());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "--game" && argc > 2) {
        return game(argv[2]);
    }
    if (mode == "--floor" && argc > 2) {
        return floorProgram(argv[2]);
    }
    bench::DataDir dir;
    const std::string list = dir.path() + "/pictures.txt";
    const std::string gameOut = bench::runSelf(argv[0], "--game '" + list + "'");
    const std::string floorOut = bench::runSelf(argv[0], "--floor '" + list + "'");
    const double gamePeak = bench::valueAfter(gameOut, "peak_kib");
    const double floorPeak = bench::valueAfter(floorOut, "peak_kib");
    if (gamePeak <= 0 || floorPeak <= 0) {
        std::fprintf(stderr, "StartupMemoryBench: a side failed\n%s%s", gameOut.c_str(),
                     floorOut.c_str());
        return 1;
    }
    std::printf("start-up peak memory at %dx%d, %g pictures: game %.1f MiB, floor %.1f MiB, "
                "ratio %.3f\n",
                kWidth, kHeight, bench::valueAfter(gameOut, "pictures"), gamePeak / 1024.0,
                floorPeak / 1024.0, gamePeak / floorPeak);
    return 0;
}
