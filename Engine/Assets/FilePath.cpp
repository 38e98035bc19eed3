#include "Assets/FilePath.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace Orvax::Assets {

FilePath::FilePath(std::string path) : mFullPath(std::move(path))
{
    const std::size_t separator = mFullPath.find_last_of("\\/");
    const std::size_t nameStart = separator == std::string::npos ? 0 : separator + 1;
    mDirectory = mFullPath.substr(0, nameStart);
    // A dot in a directory name is not the file's extension.
    const std::size_t dot = mFullPath.find_last_of('.');
    const bool hasExtension = dot != std::string::npos && dot >= nameStart;
    const std::size_t nameEnd = hasExtension ? dot : mFullPath.size();
    mName = mFullPath.substr(nameStart, nameEnd - nameStart);
    mExtension = hasExtension ? mFullPath.substr(dot) : std::string();
}

std::uint64_t FilePath::LastAccessTime() const
{
    if (mFullPath.empty())
        return 0;
    std::error_code error;
    const auto time = std::filesystem::last_write_time(Native(mFullPath), error);
    if (error)
        return 0;
    const auto ticks = std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>>(
        time.time_since_epoch());
    return static_cast<std::uint64_t>(ticks.count());
}

std::string FilePath::Native(const std::string& path)
{
    std::string native = path;
    std::replace(native.begin(), native.end(), '\\', '/');
    return native;
}

std::string ImporterExtension(const std::string& path)
{
    const std::size_t dot = path.find_last_of('.');
    return dot == std::string::npos ? path : path.substr(dot + 1);
}

}  // namespace Orvax::Assets
