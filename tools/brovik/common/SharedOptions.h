#pragma once

#include "tools/brovik/common/FrameSize.h"

#include <initializer_list>
#include <optional>
#include <string>

namespace CLI {
class App;
}

// The options that play and replay both take, on the program itself so that they may stand
// before or after the sub-command. Each sub-command takes from here what it uses and refuses
// the rest.
struct SharedOptions {
    std::string dataDir;
    std::string size;
    bool verbose = false;

    // Whether an option of the program (e.g. "--size") was given, on either side of the
    // sub-command.
    bool given(const char* name) const;
    // --size checked, when given.
    std::optional<FrameSize> frameSize() const;
    // --data-dir checked: empty when not given (the default folder). Given empty, as a script's
    // unset variable would give it, it is refused rather than taken for the player's own.
    std::string dataDirectory() const;
    // A UsageError for the first of `names` that was given: "NAME" + `why`.
    void refuse(std::initializer_list<const char*> names, const char* why) const;

    const CLI::App* program = nullptr;
};

// Adds the shared options to the program's command line.
void addSharedOptions(CLI::App& program, SharedOptions& options);
