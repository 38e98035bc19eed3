/*
 * Reads a whole file into memory after checking its kind and size. Each check that fails returns
 * early through Refused with a phrase meant to follow the file's name, such as "is a folder, not a
 * file". Only a regular file within the cap is opened and read.
 */
#include "Core/Foundation/RegularFile.h"

#include <fstream>
#include <system_error>

namespace Orvax {

namespace {

namespace fs = std::filesystem;

std::string SizeInWords(std::uintmax_t bytes)
{
    // The division drops the remainder, so a size of 2.9 times kMegabyte reads "2 MB".
    if (bytes >= kMegabyte)
        return std::to_string(bytes / kMegabyte) + " MB";
    return std::to_string(bytes) + " bytes";
}

// Why a file of this kind cannot be read as a whole; empty for a regular file.
std::string KindProblem(fs::file_type type)
{
    switch (type) {
        case fs::file_type::regular:
            return {};
        case fs::file_type::not_found:
            return "cannot be opened";
        case fs::file_type::directory:
            return "is a folder, not a file";
        case fs::file_type::fifo:
            return "is a pipe, not a file";
        case fs::file_type::character:
        case fs::file_type::block:
            return "is a device, not a file";
        default:
            return "is not a regular file";
    }
}

RegularFile Refused(std::string problem, bool opened)
{
    RegularFile result;
    result.problem = std::move(problem);
    result.opened = opened;
    return result;
}

}  // namespace

RegularFile ReadRegularFile(const fs::path& file, std::size_t cap)
{
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    // A missing file may also set error; it keeps its own kind so that it is reported as not
    // openable. Any other error becomes unknown, which KindProblem calls "is not a regular file".
    const fs::file_type type =
        error && status.type() != fs::file_type::not_found ? fs::file_type::unknown : status.type();
    // Settled before opening, since opening a pipe can block until something writes to it. Only a
    // missing file counts as not opened here.
    if (std::string problem = KindProblem(type); !problem.empty())
        return Refused(std::move(problem), type != fs::file_type::not_found);
    const std::uintmax_t size = fs::file_size(file, error);
    if (error)
        return Refused("cannot be opened", false);
    // A file of exactly cap bytes is accepted. The test comes before the buffer is sized, so the
    // cap also bounds the memory taken.
    if (size > cap)
        return Refused("is " + SizeInWords(size) + ", more than the " + SizeInWords(cap) + " such a file may be", true);

    std::ifstream in(file, std::ios::binary);
    if (!in.is_open())
        return Refused("cannot be opened", false);
    RegularFile result;
    result.opened = true;
    // Only the size it had when asked: a file still growing is not chased.
    result.bytes.resize(static_cast<std::size_t>(size));
    in.read(result.bytes.data(), static_cast<std::streamsize>(size));
    // A file that shrank after its size was taken delivers fewer bytes. The partial content is
    // dropped while opened stays true; an empty file passes, as 0 equals 0.
    if (static_cast<std::uintmax_t>(in.gcount()) != size) {
        result.bytes.clear();
        result.problem = "could not be read to its end";
    }
    return result;
}

}  // namespace Orvax
