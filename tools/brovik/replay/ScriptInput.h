#pragma once

#include <array>
#include <istream>
#include <streambuf>

// A replay script read from a file descriptor (standard input). A read that fails (the input
// is a directory, an I/O error) throws a std::system_error naming the cause out of the stream,
// so a script that cannot be read is never taken for one that ended.
class ScriptInput : private std::streambuf {
public:
    explicit ScriptInput(int fd);
    ScriptInput(const ScriptInput&) = delete;
    ScriptInput& operator=(const ScriptInput&) = delete;

    std::istream& stream() { return stream_; }

private:
    int_type underflow() override;

    int fd_;
    std::array<char, 1 << 16> buffer_{};
    std::istream stream_;
};
