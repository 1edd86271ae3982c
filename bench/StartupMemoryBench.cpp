// Peak memory of the game's start-up against a minimal program that loads the same pictures.
//
// Each side runs as a process of its own (this program started again), on a headless window,
// with the silent sound engine:
//   --game F W H R   the real start-up through the desktop window loop (the launch, the main
//                    menu, 60 frames of it) at W x H on renderer R ("default" or "software"),
//                    then writes the picture files it loaded to F;
//   --floor F W H R  a renderer of the same size and kind that loads each picture named in F,
//                    makes its texture, frees the decoded copy, and draws one frame.
// Both print their peak resident size; run without arguments, the program runs both at the
// default window size (540 x 960) and at a tall phone's (1080 x 2160), on the default and on
// SDL's software renderer, and prints the ratios.
#include "GameBench.h"

#include "engine/app/WindowRunner.h"
#include "engine/render/TextureCache.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

int game(const std::string& listFile, int width, int height, bool software) {
    bench::DataDir dir;
    bench::ProcessSetUp process(dir.path());
    bench::LaunchHook app({});
    eng::WindowOptions options = bench::window(width, height);
    options.headless = true;
    options.software = software;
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

int floorProgram(const std::string& listFile, int width, int height, bool software) {
    eng::RendererOptions options;
    options.headless = true;
    options.widthPx = width;
    options.heightPx = height;
    options.software = software;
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

// Both sides at one size; false if one failed.
bool compareAt(const char* self, int width, int height, bool software) {
    bench::DataDir dir;
    const std::string list = dir.file("pictures.txt");
    std::string size = " ";
    size += std::to_string(width);
    size += ' ';
    size += std::to_string(height);
    size += software ? " software" : " default";
    // Peak sizes vary by a few hundred KiB from run to run: three runs of each, interleaved,
    // and the medians.
    std::vector<double> gamePeaks;
    std::vector<double> floorPeaks;
    double pictures = 0;
    for (int run = 0; run < 3; ++run) {
        const std::string gameOut = bench::runSelf(self, "--game '" + list + "'" + size);
        const std::string floorOut = bench::runSelf(self, "--floor '" + list + "'" + size);
        gamePeaks.push_back(bench::valueAfter(gameOut, "peak_kib"));
        floorPeaks.push_back(bench::valueAfter(floorOut, "peak_kib"));
        pictures = bench::valueAfter(gameOut, "pictures");
        if (gamePeaks.back() <= 0 || floorPeaks.back() <= 0) {
            std::fprintf(stderr, "StartupMemoryBench: a side failed at %dx%d\n%s%s", width, height,
                         gameOut.c_str(), floorOut.c_str());
            return false;
        }
    }
    std::sort(gamePeaks.begin(), gamePeaks.end());
    std::sort(floorPeaks.begin(), floorPeaks.end());
    const double gamePeak = gamePeaks[1];
    const double floorPeak = floorPeaks[1];
    const double ratio = gamePeak / floorPeak;
    std::printf("start-up peak memory at %dx%d, %s renderer, %g pictures: game %.1f MiB, "
                "floor %.1f MiB, ratio %.3f %s\n",
                width, height, software ? "software" : "default", pictures, gamePeak / 1024.0,
                floorPeak / 1024.0, ratio, ratio <= 1.05 ? "(within 1.05)" : "(OVER 1.05)");
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if ((mode == "--game" || mode == "--floor") && argc > 5) {
        const int width = std::atoi(argv[3]);
        const int height = std::atoi(argv[4]);
        const bool software = std::string(argv[5]) == "software";
        return mode == "--game" ? game(argv[2], width, height, software)
                                : floorProgram(argv[2], width, height, software);
    }
    bool ok = true;
    for (const bool software : {false, true}) {
        ok = compareAt(argv[0], 540, 960, software) && ok;
        ok = compareAt(argv[0], 1080, 2160, software) && ok;
    }
    return ok ? 0 : 1;
}
