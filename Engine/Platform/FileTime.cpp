/*
 * Asks stat for a file's modification time and packs it into one tick count.
 */
#include "Platform/FileTime.h"

#include <sys/stat.h>

#include "Platform/FileSystemPath.h"

namespace Orvax::Platform {

std::uint64_t GetFileWriteTime(const std::string& path)
{
    struct stat info {};
    // Any stat failure gives 0, not only a missing file.
    if (stat(ToSystemPath(path).c_str(), &info) != 0)
        return 0;
    return std::uint64_t(info.st_mtim.tv_sec) * 10'000'000u + std::uint64_t(info.st_mtim.tv_nsec) / 100u;
}

}  // namespace Orvax::Platform
