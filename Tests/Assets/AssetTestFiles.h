#pragma once
// A scratch directory per test, and small file helpers for importer and reload tests.
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace OrvaxTest {

class ScratchDir {
public:
    ScratchDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvax-assets-XXXXXX").string();
        mPath = mkdtemp(pattern.data());
    }
    ~ScratchDir() { std::filesystem::remove_all(mPath); }

    /// Absolute path of a file in the directory (with '/' separators).
    std::string File(const std::string& name) const { return (mPath / name).string(); }

    std::string Write(const std::string& name, const std::string& contents) const
    {
        const std::string path = File(name);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << contents;
        return path;
    }

    const std::filesystem::path& Path() const { return mPath; }

private:
    std::filesystem::path mPath;
};

/// Moves a file's last-write time forward, so a rewrite within one clock tick still counts as newer.
inline void TouchLater(const std::string& path, int seconds = 2)
{
    auto time = std::filesystem::last_write_time(path);
    std::filesystem::last_write_time(path, time + std::chrono::seconds(seconds));
}

}  // namespace OrvaxTest
