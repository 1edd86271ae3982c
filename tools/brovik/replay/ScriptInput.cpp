/*
 * Feeds a std::istream from a file descriptor through a 64 KB buffer, which underflow() refills
 * whenever the stream has used it up.
 */
#include "tools/brovik/replay/ScriptInput.h"

#include <cerrno>
#include <system_error>
#include <unistd.h>

ScriptInput::ScriptInput(int fd) : fd_(fd), stream_(this) {
    // The stream hands the read error on instead of only setting its bad bit.
    stream_.exceptions(std::ios::badbit);
}

ScriptInput::int_type ScriptInput::underflow() {
    for (;;) {
        const ssize_t got = ::read(fd_, buffer_.data(), buffer_.size());
        if (got > 0) {
            setg(buffer_.data(), buffer_.data(), buffer_.data() + got);
            // to_int_type keeps a 0xFF byte apart from the end of input.
            return traits_type::to_int_type(buffer_[0]);
        }
        if (got == 0) {
            return traits_type::eof();
        }
        // A signal can interrupt a read (EINTR) before any data comes; it is tried again.
        if (errno != EINTR) {
            throw std::system_error(errno, std::generic_category(), "standard input");
        }
    }
}
