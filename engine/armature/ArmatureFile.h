#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct ArmatureData;

// The armatures one animation file defines (the format is described in res/README.md), and
// what was left out of it. Reading is strict within a part and soft across parts: a damaged
// bone drops its armature, a damaged movement drops only that movement, and the rest of the
// file is still read.
struct ArmatureFile {
    std::vector<std::shared_ptr<const ArmatureData>> armatures;
    // One line per part left out, saying where and why; for the log.
    std::vector<std::string> problems;

    // Never throws. Text that is not an animation file gives no armature and one problem.
    static ArmatureFile parse(std::string_view json);

private:
    static ArmatureFile read(std::string_view json);
};

} // namespace eng
