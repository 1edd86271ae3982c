/*
 * Declares the play options and turns what was typed into PlayOptions. Parsing and checking are
 * separate passes: addPlayCommand() binds the fields of PlayCommandLine, which must outlive the
 * parse, and checkPlayCommand() reads them afterwards together with the shared options.
 */
#include "tools/brovik/play/PlayCommandLine.h"

#include "tools/brovik/common/OptionValue.h"
#include "tools/brovik/common/SharedOptions.h"

#include <CLI/CLI.hpp>

namespace {
constexpr long kMaxFrames = 100'000'000;
}

CLI::App* addPlayCommand(CLI::App& program, PlayCommandLine& line) {
    program.add_option("--frames", line.frames, "play: run this many frames, then quit")
        ->type_name("N");
    program.add_flag("--headless", line.headless, "play: no visible window (smoke tests)");
    program
        .add_option("--renderer", line.renderer,
                    "play: software (SDL's, redrawing and sending only what changed) or gpu "
                    "(accelerated); default: gpu where a GPU draws, software where GL itself "
                    "draws on the CPU (llvmpipe, SwiftShader)")
        ->check(CLI::IsMember({"software", "gpu"}))
        ->type_name("KIND");
    CLI::App* play = program.add_subcommand("play", "Play the game in a window (the default)");
    // Lets options typed after `play` reach the program, where they are registered; without it,
    // `brovik play --frames 10` would be rejected.
    play->fallthrough();
    play->footer("Its options (--data-dir, --size, --frames, --headless, --renderer, --verbose) "
                 "go before "
                 "or after the sub-command; see brovik --help.");
    return play;
}

PlayOptions checkPlayCommand(const PlayCommandLine& line, const SharedOptions& shared) {
    PlayOptions play;
    // Without --size, the 540x960 defaults of PlayOptions stand.
    if (const auto frame = shared.frameSize()) {
        play.frameWidth = frame->width;
        play.frameHeight = frame->height;
    }
    if (shared.given("--frames")) {
        // The type is spelled out because the bounds, an int and a long, would not deduce to one
        // Number. "0" and "10x" are both refused.
        play.frames = wholeNumber<long>("--frames", line.frames, 1, kMaxFrames);
    }
    play.headless = line.headless;
    // IsMember has already rejected other words during parsing, so a text matching neither branch
    // means the option was absent and the choice stays Automatic.
    if (line.renderer == "software") {
        play.renderer = PlayOptions::Renderer::Software;
    } else if (line.renderer == "gpu") {
        play.renderer = PlayOptions::Renderer::Gpu;
    }
    play.dataDir = shared.dataDirectory();
    return play;
}
