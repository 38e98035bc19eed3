/*
 * Cuts a path into its parts once, in the constructor, so the getters only return stored strings;
 * the free functions work on the raw path text and decide which importer a file gets.
 */
#include "Assets/FilePath.h"

#include "Platform/FileSystemPath.h"
#include "Platform/FileTime.h"

namespace Orvax::Assets {

FilePath::FilePath(std::string path) : mFullPath(std::move(path))
{
    const std::size_t separator = Platform::LastSeparator(mFullPath);
    // For "Content/hero.png" the separator is at 7 and the name starts at 8, giving "Content/",
    // "hero" and ".png".
    const std::size_t nameStart = separator == std::string::npos ? 0 : separator + 1;
    mDirectory = mFullPath.substr(0, nameStart);
    // A dot in a directory name is not the file's extension.
    const std::size_t dot = mFullPath.find_last_of('.');
    // In "a.b/c" the dot at 1 lies before the name start at 4, so there is no extension.
    const bool hasExtension = dot != std::string::npos && dot >= nameStart;
    const std::size_t nameEnd = hasExtension ? dot : mFullPath.size();
    mName = mFullPath.substr(nameStart, nameEnd - nameStart);
    mExtension = hasExtension ? mFullPath.substr(dot) : std::string();
}

std::uint64_t FilePath::LastAccessTime() const { return mFullPath.empty() ? 0 : Platform::GetFileWriteTime(mFullPath); }

std::string FilePath::Native(const std::string& path) { return Platform::ToSystemPath(path); }

std::string ImporterExtension(const std::string& path)
{
    const std::size_t dot = path.find_last_of('.');
    return dot == std::string::npos ? path : path.substr(dot + 1);
}

bool IsSceneFile(const std::string& path)
{
    const std::string extension = ImporterExtension(path);
    return extension == "olevel" || extension == "ospace" || extension == "arc";
}

}  // namespace Orvax::Assets
