/*
 * Registers the options common to the sub-commands and checks them on request. CLI11 fills the
 * fields as raw text during parsing; the accessors then ask the program whether an option was
 * typed before they validate it.
 */
#include "tools/brovik/common/SharedOptions.h"

#include "tools/brovik/common/OptionValue.h"

#include <CLI/CLI.hpp>

void addSharedOptions(CLI::App& program, SharedOptions& options) {
    // given() reads counts through this pointer and CLI11 writes into the fields by reference, so
    // both objects must stay in place while they are used.
    options.program = &program;
    // Taken as text and checked by each sub-command, so that every error names what is allowed.
    program.add_option("--data-dir", options.dataDir, "where the records and settings are kept")
        ->type_name("DIR");
    program
        .add_option("--size", options.size,
                    "window or frame size in pixels (play: 540x960, replay: 1080x1920)")
        ->type_name("WxH");
    program.add_flag("-v,--verbose", options.verbose,
                     "say more on stderr: start-up and shutdown steps");
}

// CLI11 throws for a name that was never registered, so pass only options added to the program.
bool SharedOptions::given(const char* name) const {
    return program != nullptr && program->count(name) > 0;
}

std::optional<FrameSize> SharedOptions::frameSize() const {
    // Tests presence, not emptiness, so that an explicit empty --size is refused instead of
    // ignored.
    if (!given("--size")) {
        return std::nullopt;
    }
    return frameSizeValue("--size", size);
}

std::string SharedOptions::dataDirectory() const {
    if (given("--data-dir") && dataDir.empty()) {
        throw UsageError("--data-dir must name a folder, got ''");
    }
    return dataDir;
}

// `why` is appended as it is, so it must bring its own leading space.
void SharedOptions::refuse(std::initializer_list<const char*> names, const char* why) const {
    for (const char* name : names) {
        if (given(name)) {
            throw UsageError(std::string(name) + why);
        }
    }
}
