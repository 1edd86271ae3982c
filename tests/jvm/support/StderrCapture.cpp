/*
 * Redirects descriptor 2 itself, not just the C stream, so text written by the VM is caught as
 * well, and reads it back from a temporary file. Both finish and the destructor go through
 * restore, which acts once and then does nothing.
 */
#include "StderrCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace jvmtest {

StderrCapture::StderrCapture() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "brovik-stderr-XXXXXX").string();
    file_ = ::mkstemp(pattern.data());
    if (file_ < 0) {
        ADD_FAILURE() << "mkstemp failed";
        return;
    }
    ::unlink(pattern.c_str());
    std::fflush(stderr);
    savedStderr_ = ::dup(STDERR_FILENO);
    ::dup2(file_, STDERR_FILENO);
}

StderrCapture::~StderrCapture() {
    restore();
    if (file_ >= 0) {
        ::close(file_);
    }
}

void StderrCapture::restore() {
    if (savedStderr_ < 0) {
        return;
    }
    // Text still buffered must reach the file before the descriptor is switched back.
    std::fflush(stderr);
    ::dup2(savedStderr_, STDERR_FILENO);
    ::close(savedStderr_);
    savedStderr_ = -1;
}

std::string StderrCapture::finish() {
    restore();
    if (file_ < 0) {
        return {};
    }
    // Writing left the file offset at the end, so reading has to start by going back to 0.
    std::string text;
    char buffer[4096];
    ::lseek(file_, 0, SEEK_SET);
    for (ssize_t n = ::read(file_, buffer, sizeof buffer); n > 0;
         n = ::read(file_, buffer, sizeof buffer)) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    // Shown as well, so that a failing test still has its log.
    std::fputs(text.c_str(), stderr);
    return text;
}

} // namespace jvmtest
