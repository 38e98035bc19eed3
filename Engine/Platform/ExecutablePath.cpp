/*
 * Resolves the Linux /proc/self/exe link; if that fails, the error overload avoids an exception
 * and both functions return an empty string.
 */
#include "Platform/ExecutablePath.h"

#include <filesystem>
#include <system_error>

namespace Orvax::Platform {

std::string ExecutablePath()
{
    std::error_code error;
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

std::string ExecutableDirectory() { return std::filesystem::path(ExecutablePath()).parent_path().string(); }

}  // namespace Orvax::Platform
