#pragma once

#include <string>
#include <string_view>
#include <vector>

// The start of the command line that runs one of the build's own programs from a test: the
// program itself, or in a cross build the emulator words before it (BROVIK_TEST_EMULATOR,
// blank-separated, e.g. "qemu-aarch64 -L /usr/aarch64-linux-gnu"). Start it with posix_spawnp,
// so the emulator is looked up on the PATH.
inline std::vector<std::string> childCommand(const std::string& program) {
    std::vector<std::string> words;
#ifdef BROVIK_TEST_EMULATOR
    const std::string_view emulator = BROVIK_TEST_EMULATOR;
    std::size_t start = 0;
    while (start < emulator.size()) {
        const std::size_t blank = emulator.find(' ', start);
        const std::size_t end = blank == std::string_view::npos ? emulator.size() : blank;
        if (end > start) {
            words.emplace_back(emulator.substr(start, end - start));
        }
        start = end + 1;
    }
#endif
    words.push_back(program);
    return words;
}
