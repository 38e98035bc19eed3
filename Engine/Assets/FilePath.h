#pragma once
// Splits a path into directory, name and extension. Either separator ('\\' or '/') counts, since keys
// keep the backslashes the content files were written with.
#include <cstdint>
#include <string>

namespace Orvax::Assets {

class FilePath {
public:
    FilePath() = default;
    explicit FilePath(std::string path);

    /// Everything up to and including the last separator; empty when there is none.
    const std::string& GetDirectory() const { return mDirectory; }
    /// The file name between the directory and the extension.
    const std::string& GetName() const { return mName; }
    /// From the file name's last dot, dot included; empty when the name has none.
    const std::string& GetExtension() const { return mExtension; }
    const std::string& GetFullPath() const { return mFullPath; }

    /// Last-write time of the file (100 ns ticks); 0 when the path is empty or cannot be opened.
    std::uint64_t LastAccessTime() const;

    /// The path as the file system wants it: every backslash turned into '/'.
    static std::string Native(const std::string& path);

private:
    std::string mDirectory;
    std::string mName;
    std::string mExtension;
    std::string mFullPath;
};

/// The text after the last '.' of the whole path (the whole path when it holds no dot): the key
/// the importer table is searched with.
std::string ImporterExtension(const std::string& path);

/// Whether the path names a level, space or archetype file: importing one acts on the world instead of
/// making an asset.
bool IsSceneFile(const std::string& path);

}  // namespace Orvax::Assets
