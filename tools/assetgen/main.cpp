// brovik_assetgen: draws every picture of the game into res/images (the sprite sheet
// "elements.plist" with its texture, the picture files and the background JPEG) and writes the
// UI layouts and skeletal animations (*.ExportJson) beside them. The same program and font
// always give the same files.
//
//   brovik_assetgen [--images DIR] [--preview DIR]
//
// --images  where to write the game's pictures (default res/images)
// --preview also write mock-ups of the screens there, for looking at the pictures together

#include "AnimationCatalogue.h"
#include "AssetCatalogue.h"
#include "BackgroundPainter.h"
#include "LayoutCatalogue.h"
#include "MessagePainter.h"
#include "Preview.h"
#include "SpriteSheet.h"
#include "TextRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// The face the game draws its own messages with where it can.
constexpr const char* kPlainFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kSheetWidth = 2048;
// This is an upper limit: frames that need more height make run report an error and stop.
constexpr int kSheetMaxHeight = 2048;
constexpr int kSheetPadding = 2;
constexpr int kJpegQuality = 92;

struct Options {
    std::string images = "res/images";
    std::string preview;
};

// Reads flags in pairs: a flag takes the next argument as its value, whatever that is. Other
// words, or a flag that comes last without a value, give false. With "--images out" the loop sees
// index 1, ++i takes index 2 and the loop ends. A repeated flag keeps its last value.
bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--images" || arg == "--preview") && i + 1 < argc) {
            (arg == "--images" ? options.images : options.preview) = argv[++i];
        } else {
            return false;
        }
    }
    return true;
}

bool writeText(const std::string& path, const std::string& text) {
    // Binary mode keeps the line ends just as they are in `text`, so the bytes do not depend on
    // the platform.
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

// Reports a failure itself, so callers only fold the result into their own status.
bool save(const assetgen::Canvas& canvas, const std::string& path) {
    if (!canvas.savePng(path)) {
        std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), SDL_GetError());
        return false;
    }
    return true;
}

int run(const Options& options) {
    using namespace assetgen;
    const auto fonts = TextRenderer::open(kFont);
    const auto plainFont = TextRenderer::open(kPlainFont);
    // Nothing has been written yet, so a font that does not open leaves the existing pictures
    // untouched.
    if (!fonts || !plainFont) {
        std::fprintf(stderr, "cannot open the fonts %s, %s: %s\n", kFont, kPlainFont,
                     TTF_GetError());
        return 1;
    }
    std::error_code error;
    // This overload reports through `error` instead of throwing. A directory that could not be
    // made shows up below as files that cannot be written.
    std::filesystem::create_directories(options.images, error);
    const std::filesystem::path images(options.images);

    // A failed write clears this but does not stop the run, so one run can report several bad
    // files.
    bool ok = true;
    const Canvas background = paintBackground();
    if (!background.saveJpeg((images / "dongri_kaisjiem.jpg").string(), kJpegQuality)) {
        std::fprintf(stderr, "cannot write the background: %s\n", SDL_GetError());
        ok = false;
    }
    std::vector<NamedPicture> files = catalogue::pictureFiles(*fonts);
    for (NamedPicture& message : messages::all(*plainFont)) {
        files.push_back(std::move(message));
    }
    for (const NamedPicture& file : files) {
        // save stands to the left of && so that it still runs once ok is false; the other way
        // round, the first failure would skip the files after it.
        ok = save(file.picture, (images / file.name).string()) && ok;
    }

    std::vector<NamedPicture> frames = catalogue::sheetFrames(*fonts);
    // Kept for the preview; packing takes its own copy.
    std::vector<NamedPicture> all = frames;
    const auto sheet =
        SpriteSheet::pack(std::move(frames), kSheetWidth, kSheetMaxHeight, kSheetPadding);
    // Without a sheet there is no texture or plist to write, so the run ends here, before the
    // layouts and the preview.
    if (!sheet) {
        std::fprintf(stderr, "the sheet frames do not fit in %d x %d (or a name repeats)\n",
                     kSheetWidth, kSheetMaxHeight);
        return 1;
    }
    ok = save(sheet->texture(), (images / "elements.png").string()) && ok;
    // The plist is given the name of the texture saved just above; the two names have to change
    // together.
    if (!writeText((images / "elements.plist").string(), sheet->plist("elements.png"))) {
        std::fprintf(stderr, "cannot write elements.plist\n");
        ok = false;
    }
    // The extra one is the background, which is saved as a JPEG outside `files`.
    std::printf("%zu frames in a %d x %d sheet, %zu picture files\n", sheet->placements().size(),
                sheet->texture().width(), sheet->texture().height(), files.size() + 1);

    std::vector<NamedDocument> documents = layouts::all();
    for (NamedDocument& animation : animations::all()) {
        documents.push_back(std::move(animation));
    }
    for (const NamedDocument& document : documents) {
        if (!writeText((images / document.name).string(), document.text())) {
            std::fprintf(stderr, "cannot write %s\n", document.name.c_str());
            ok = false;
        }
    }
    std::printf("%zu layout and animation files\n", documents.size());

    if (!options.preview.empty()) {
        std::filesystem::create_directories(options.preview, error);
        const std::filesystem::path dir(options.preview);
        // The preview gets sheet frames, picture files and background in one list, the background
        // under its file name.
        all.insert(all.end(), files.begin(), files.end());
        all.push_back({"dongri_kaisjiem.jpg", background});
        const Preview preview(all);
        ok = save(preview.gameScreen(1280), (dir / "game.png").string()) && ok;
        ok = save(preview.gameScreen(1440), (dir / "game_tall.png").string()) && ok;
        ok = save(preview.menuScreen(), (dir / "menu.png").string()) && ok;
        ok = save(preview.pauseScreen(), (dir / "pause.png").string()) && ok;
        ok = save(preview.gameOverScreen(), (dir / "over.png").string()) && ok;
        ok = save(preview.quitDialog(), (dir / "quit.png").string()) && ok;
        ok = save(preview.rateDialog(), (dir / "rate.png").string()) && ok;
        ok = save(preview.blockChart(), (dir / "blocks.png").string()) && ok;
    }
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: brovik_assetgen [--images DIR] [--preview DIR]\n");
        return 2;
    }
    // The 0 starts no SDL subsystem, so the program needs no display or sound device.
    if (SDL_Init(0) != 0 || TTF_Init() != 0 ||
        (IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG) & (IMG_INIT_PNG | IMG_INIT_JPG)) == 0) {
        std::fprintf(stderr, "cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    // The fonts and pictures are locals of run, so they are gone before the libraries shut down,
    // in the reverse order of their start.
    const int status = run(options);
    IMG_Quit();
    TTF_Quit();
    SDL_Quit();
    return status;
}
