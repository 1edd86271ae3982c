// Child process of the crash-consistency test: plays a replay script on a data directory, with
// SQLite's file system wrapped so that the process kills itself (SIGKILL) right before or right
// after its N-th write-side call (open for writing, write, truncate, sync, delete) on a file of
// the data directory.
//
//   brovik_crash_game DATA_DIR classic|bomb N before|after SCRIPT COUNT_FILE
//
// N = 0 kills nothing; the number of write-side calls made is written to COUNT_FILE at the end.
// The exit status is the replay's.

#include "support/FaultVfs.h"
#include "tools/brovik/replay/Replay.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

int main(int argc, char** argv) {
    if (argc != 7) {
        return 64;
    }
    const std::string dataDir = argv[1];
    const long killAt = std::strtol(argv[3], nullptr, 10);
    const bool before = std::string_view(argv[4]) == "before";
    long calls = 0;
    fault_vfs::install([&](fault_vfs::Call call, fault_vfs::Moment moment, const char* file) {
        if (call == fault_vfs::Call::OpenToRead || file == nullptr ||
            std::string_view(file).substr(0, dataDir.size()) != dataDir) {
            return fault_vfs::Verdict{};
        }
        if (moment == fault_vfs::Moment::Before) {
            ++calls;
        }
        if (calls == killAt && (moment == fault_vfs::Moment::Before) == before) {
            std::raise(SIGKILL);
        }
        return fault_vfs::Verdict{};
    });

    ReplayOptions options;
    options.mode = std::string_view(argv[2]) == "bomb" ? ReplayMode::Bomb : ReplayMode::Classic;
    options.seed = 7;
    options.dataDir = dataDir;
    std::istringstream script(argv[5]);
    std::ostringstream out;
    std::ostringstream err;
    const int status = runReplay(options, script, out, err);
    std::ofstream(argv[6]) << calls << "\n";
    return status;
}
