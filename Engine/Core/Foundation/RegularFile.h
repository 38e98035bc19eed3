#pragma once
// The one way the engine reads a whole file into memory. Only a regular file of at most `cap` bytes is
// read, and never more than it held when it was opened: a pipe would block the reader forever, a device such
// as /dev/zero never ends, and a folder is not a file at all. Each loader picks the cap that suits its files.
#include <cstddef>
#include <filesystem>
#include <string>

namespace Orvax {

inline constexpr std::size_t kMegabyte = std::size_t(1) << 20;

struct RegularFile {
    /// The file's bytes (binary data, whatever the file holds); empty unless it was read.
    std::string bytes;
    /// Why nothing was read, in words for the log: "cannot be opened", "is a folder, not a file", ...
    std::string problem;
    /// Whether the file exists and could be opened (a loader may stay silent about a missing file only).
    bool opened = false;

    bool Read() const { return problem.empty(); }
};

/// Reads the regular file at a system path (separators already turned into '/') if it holds at most `cap`
/// bytes; a symbolic link counts as the file it names.
RegularFile ReadRegularFile(const std::filesystem::path& file, std::size_t cap);

}  // namespace Orvax
