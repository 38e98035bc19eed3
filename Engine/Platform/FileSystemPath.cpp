/*
 * Turns either separator into the one the system opens files with, and finds the last one for
 * splitting names.
 */
#include "Platform/FileSystemPath.h"

#include <algorithm>

namespace Orvax::Platform {

std::string ToSystemPath(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

std::size_t LastSeparator(const std::string& path) { return path.find_last_of("\\/"); }

}  // namespace Orvax::Platform
