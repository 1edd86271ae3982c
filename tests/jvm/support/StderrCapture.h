#pragma once

#include <string>

namespace jvmtest {

// Sends the process's standard error (descriptor 2, where SDL_Log and the VM's stack traces
// go) to a temporary file from construction until finish(), which returns what was written.
class StderrCapture {
public:
    StderrCapture();
    ~StderrCapture();

    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    std::string finish();

private:
    void restore();

    int savedStderr_ = -1;
    int file_ = -1;
};

} // namespace jvmtest
