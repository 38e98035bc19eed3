#pragma once
// The tests' one scratch folder: a fresh folder of its own under the system's temporary directory, removed
// with its contents when the test is done. mkdtemp makes its name unique, so tests running side by side in
// other processes never share one.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

namespace OrvaxTest {

class TempFolder {
public:
    /// The tag only makes the folder's name telling ("orvax-<tag>-XXXXXX").
    explicit TempFolder(const std::string& tag = "test")
    {
        std::string pattern = (std::filesystem::temp_directory_path() / ("orvax-" + tag + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()) != nullptr)
            mPath = pattern;
    }
    ~TempFolder()
    {
        if (mPath.empty())
            return;
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    TempFolder(TempFolder&& other) noexcept : mPath(std::exchange(other.mPath, {})) {}
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    TempFolder& operator=(TempFolder&&) = delete;

    const std::filesystem::path& Path() const { return mPath; }

    /// Absolute path of a file below the folder (with '/' separators).
    std::string File(const std::string& relative) const { return (mPath / relative).string(); }

    /// Writes contents (bytes as given) to a file below the folder, creating its folders; answers its path.
    std::string Write(const std::string& relative, const std::string& contents) const
    {
        const std::filesystem::path file = mPath / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << contents;
        return file.string();
    }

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
