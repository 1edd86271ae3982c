// Child process of the crash-consistency test: plays a replay script on a data directory, with
// SQLite's file system wrapped so that the process kills itself (SIGKILL) right before or right
// after its N-th write-side call (open for writing, write, truncate, sync, delete; and the
// renames and folders made or removed that set a damaged store aside) on a file of the data
// directory.
//
//   brovik_crash_game DATA_DIR classic|bomb N before|after SCRIPT COUNT_FILE
//
// N = 0 kills nothing; the number of write-side calls made is written to COUNT_FILE at the end.
// The exit status is the replay's.

#include "support/FaultVfs.h"
#include "tools/brovik/replay/Replay.h"

#include <csignal>
#include <cstdlib>
#include <dlfcn.h>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace {

// Called right before and right after every write-side call with the file it is on.
std::function<void(fault_vfs::Moment, const char*)>& onWriteSide() {
    static std::function<void(fault_vfs::Moment, const char*)> hook;
    return hook;
}

template <class Function, class... Args>
int around(const char* name, const char* file, Args... args) {
    static const auto real = reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
    if (onWriteSide()) {
        onWriteSide()(fault_vfs::Moment::Before, file);
    }
    const int result = real(args...);
    if (onWriteSide()) {
        onWriteSide()(fault_vfs::Moment::After, file);
    }
    return result;
}

} // namespace

// The file system calls outside SQLite that change the data directory, counted like its own.
extern "C" int rename(const char* from, const char* to) {
    return around<int (*)(const char*, const char*)>("rename", from, from, to);
}
extern "C" int mkdir(const char* path, mode_t mode) {
    return around<int (*)(const char*, mode_t)>("mkdir", path, path, mode);
}
extern "C" int rmdir(const char* path) {
    return around<int (*)(const char*)>("rmdir", path, path);
}

int main(int argc, char** argv) {
    if (argc != 7) {
        return 64;
    }
    const std::string dataDir = argv[1];
    const long killAt = std::strtol(argv[3], nullptr, 10);
    const bool before = std::string_view(argv[4]) == "before";
    long calls = 0;
    onWriteSide() = [&](fault_vfs::Moment moment, const char* file) {
        if (file == nullptr || std::string_view(file).substr(0, dataDir.size()) != dataDir) {
            return;
        }
        if (moment == fault_vfs::Moment::Before) {
            ++calls;
        }
        if (calls == killAt && (moment == fault_vfs::Moment::Before) == before) {
            std::raise(SIGKILL);
        }
    };
    fault_vfs::install([](fault_vfs::Call call, fault_vfs::Moment moment, const char* file) {
        if (call != fault_vfs::Call::OpenToRead) {
            onWriteSide()(moment, file);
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
    const long made = calls;
    onWriteSide() = nullptr;
    std::ofstream(argv[6]) << made << "\n";
    return status;
}
