#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>

// A file that is written in full or not at all. What is written goes to a temporary file
// beside it (same folder, same extension), which commit() renames onto the path; dropped
// without commit, the temporary file goes and the path keeps what it held. The stream hands
// the file whole lines only, so a temporary file cut short by a kill ends at a line's end.
// A path through a symbolic link replaces the file it names; a device or a pipe (/dev/null,
// a FIFO) is written directly; a directory is refused.
class OutputFile {
public:
    // Makes the temporary file; nullopt with a reason when the folder cannot take it.
    static std::optional<OutputFile> create(const std::string& path, std::string& error);

    OutputFile(OutputFile&&) noexcept;
    OutputFile& operator=(OutputFile&&) noexcept;
    ~OutputFile();

    std::ostream& stream();
    // Writes out what is left, makes it durable and puts it in place; false with a reason
    // (the path then keeps what it held).
    [[nodiscard]] bool commit(std::string& error);

private:
    struct Parts;
    explicit OutputFile(std::unique_ptr<Parts> parts);
    std::unique_ptr<Parts> parts_;
};
