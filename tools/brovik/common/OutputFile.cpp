#include "tools/brovik/common/OutputFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <streambuf>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Hands its file descriptor whole lines: bytes after the last newline wait for the next one
// (or the close), so no write ever ends inside a line.
class WholeLineBuffer : public std::streambuf {
public:
    explicit WholeLineBuffer(int fd) : fd_(fd) {}

    // Writes everything, the last line too; false after any failed write.
    bool finish() {
        writeOut(pending_.size());
        return error_ == 0;
    }
    int error() const { return error_; }

protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) {
            return traits_type::not_eof(c);
        }
        pending_.push_back(traits_type::to_char_type(c));
        writeWholeLinesWhenFull();
        return c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        pending_.append(s, static_cast<std::size_t>(n));
        writeWholeLinesWhenFull();
        return n;
    }
    int sync() override {
        writeOut(pending_.rfind('\n') + 1);
        return error_ == 0 ? 0 : -1;
    }

private:
    static constexpr std::size_t kChunk = 1 << 16;

    void writeWholeLinesWhenFull() {
        if (pending_.size() >= kChunk) {
            writeOut(pending_.rfind('\n') + 1); // 0 when no line has ended yet
        }
    }
    void writeOut(std::size_t count) {
        std::size_t done = 0;
        while (done < count && error_ == 0) {
            const ssize_t wrote = ::write(fd_, pending_.data() + done, count - done);
            if (wrote < 0 && errno != EINTR) {
                error_ = errno;
            } else if (wrote > 0) {
                done += static_cast<std::size_t>(wrote);
            }
        }
        pending_.erase(0, count);
    }

    int fd_;
    int error_ = 0;
    std::string pending_;
};

} // namespace

struct OutputFile::Parts {
    std::string path;
    std::string temporary;
    int fd = -1;
    bool renamed = true; // false: written in place (a device or a pipe)
    WholeLineBuffer buffer{-1};
    std::ostream stream{nullptr};

    Parts(std::string target, std::string temp, int descriptor, bool rename)
        : path(std::move(target)), temporary(std::move(temp)), fd(descriptor), renamed(rename),
          buffer(descriptor), stream(&buffer) {}
    ~Parts() {
        if (fd >= 0) {
            ::close(fd);
            if (renamed) {
                std::remove(temporary.c_str());
            }
        }
    }
    Parts(const Parts&) = delete;
    Parts& operator=(const Parts&) = delete;
};

std::optional<OutputFile> OutputFile::create(const std::string& path, std::string& error) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (std::filesystem::is_directory(status)) {
        error = "it is a directory";
        return std::nullopt;
    }
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        // A device or a pipe (/dev/null, a terminal, a FIFO) is written as it is: there is
        // nothing to put in place, and renaming over it would replace it with a file.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) {
            error = std::strerror(errno);
            return std::nullopt;
        }
        return OutputFile(std::make_unique<Parts>(path, path, fd, false));
    }
    // Through a symbolic link the file it names is replaced, and the link stays.
    std::filesystem::path target(path);
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec))) {
        const std::filesystem::path named = std::filesystem::canonical(path, ec);
        target = ec ? target : named; // a dangling link is replaced itself
    }
    const std::string extension = target.extension().string();
    // ".NAME-XXXXXX.EXT": hidden, beside the target, on the same file system for the rename.
    std::string pattern =
        (target.parent_path() / ("." + target.stem().string() + "-XXXXXX" + extension)).string();
    const int fd = mkstemps(pattern.data(), static_cast<int>(extension.size()));
    if (fd < 0) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    // mkstemps makes the file private; the finished file gets the usual mode.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    (void)::fchmod(fd, 0666 & ~mask);
    return OutputFile(std::make_unique<Parts>(target.string(), pattern, fd, true));
}

OutputFile::OutputFile(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}
OutputFile::OutputFile(OutputFile&&) noexcept = default;
OutputFile& OutputFile::operator=(OutputFile&&) noexcept = default;
OutputFile::~OutputFile() = default;

std::ostream& OutputFile::stream() {
    return parts_->stream;
}

bool OutputFile::commit(std::string& error) {
    Parts& p = *parts_;
    if (!p.buffer.finish()) {
        error = std::strerror(p.buffer.error());
        return false;
    }
    if (!p.renamed) {
        const bool closed = ::close(p.fd) == 0;
        p.fd = -1;
        error = closed ? "" : std::strerror(errno);
        return closed;
    }
    if (::fsync(p.fd) != 0) {
        error = std::strerror(errno);
        return false;
    }
    if (::close(p.fd) != 0) {
        p.fd = -1;
        error = std::strerror(errno);
        std::remove(p.temporary.c_str());
        return false;
    }
    p.fd = -1;
    if (std::rename(p.temporary.c_str(), p.path.c_str()) != 0) {
        error = std::strerror(errno);
        std::remove(p.temporary.c_str());
        return false;
    }
    return true;
}
