#pragma once
// A scratch folder under the system's temporary directory, removed with its contents at the end of a test.
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace OrvaxTest {

class TempFolder {
public:
    explicit TempFolder(const std::string& tag)
        : mPath(std::filesystem::temp_directory_path() / ("orvax-" + tag + "-" + std::to_string(getpid())))
    {
        std::filesystem::remove_all(mPath);
        std::filesystem::create_directories(mPath);
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }

    const std::filesystem::path& Path() const { return mPath; }

    /// Writes text to a file below the folder, creating its directories.
    void Write(const std::string& relative, const std::string& text) const
    {
        std::filesystem::path file = mPath / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

private:
    std::filesystem::path mPath;
};

}  // namespace OrvaxTest
