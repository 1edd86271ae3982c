// brovik: the game in a window, and the command-line tools around it.
#include "tools/brovik/FrameSize.h"
#include "tools/brovik/Play.h"
#include "tools/brovik/Replay.h"
#include "tools/brovik/SimCommand.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <unistd.h>

int main(int argc, char** argv) {
    CLI::App cli{"Brovik, a block puzzle game"};
    cli.require_subcommand(0, 1);

    PlayOptions play;
    std::string playSize = "540x960";
    long playFrames = -1;
    // `brovik` alone plays too: the options live on the program and on `play`.
    CLI::App* playCmd = cli.add_subcommand("play", "Play the game in a window (the default)");
    for (CLI::App* app : {&cli, playCmd}) {
        app->add_option("--size", playSize, "window size in pixels, WxH (default 540x960)");
        app->add_option("--data-dir", play.dataDir, "where the records and settings are kept");
        app->add_option("--frames", playFrames, "run this many frames, then quit")
            ->check(CLI::PositiveNumber);
        app->add_flag("--headless", play.headless, "no visible window (smoke tests)");
    }

    ReplayOptions replay;
    std::string replayMode = "classic";
    std::string replaySize = "1080x1920";
    long long replaySeed = -1;
    CLI::App* replayCmd = cli.add_subcommand(
        "replay", "Play the game headless from a script on standard input (drops, taps, the back "
                  "key, waits) and print the state after each command as JSON lines");
    replayCmd->footer(kReplayScriptHelp);
    replayCmd->add_option("--mode", replayMode, "classic or bomb")
        ->check(CLI::IsMember({"classic", "bomb"}));
    replayCmd->add_option("--seed", replaySeed, "seed of the random deals (default: the time)")
        ->check(CLI::Range(0LL, 4294967295LL));
    replayCmd->add_option("--data-dir", replay.dataDir, "where the records are kept");
    replayCmd->add_option("--size", replaySize, "frame size in pixels, WxH");
    replayCmd->add_option("--screenshot-dir", replay.screenshotDir,
                          "save the screen after the opening and every move as PNG files here");
    replayCmd
        ->add_option("--screenshot-at", replay.screenshotAt,
                     "seconds after each move at which the screenshot is taken (0-5)")
        ->check(CLI::Range(0.0, 5.0));

    SimCommandLine sim;
    CLI::App* simCmd = addSimCommand(cli, sim);

    CLI11_PARSE(cli, argc, argv);

    if (simCmd->parsed()) {
        return runSimCommand(sim, std::cout, std::cerr, isatty(STDERR_FILENO) == 1);
    }

    if (replayCmd->parsed()) {
        const auto size = parseFrameSize(replaySize);
        if (!size) {
            std::cerr << "brovik replay: --size must be WxH, e.g. 1080x1920\n";
            return 2;
        }
        replay.frameWidth = size->width;
        replay.frameHeight = size->height;
        replay.mode = replayMode == "bomb" ? ReplayMode::Bomb : ReplayMode::Classic;
        if (replaySeed >= 0) {
            replay.seed = static_cast<unsigned>(replaySeed);
        }
        return runReplay(replay, std::cin, std::cout, std::cerr);
    }
    const auto size = parseFrameSize(playSize);
    if (!size) {
        std::cerr << "brovik: --size must be WxH, e.g. 540x960\n";
        return 2;
    }
    play.frameWidth = size->width;
    play.frameHeight = size->height;
    if (playFrames > 0) {
        play.frames = playFrames;
    }
    return runPlay(play);
}
