#pragma once
// A copy of the Engine executable alone in a folder of its own, for runs that need another module beside
// it (or none): the engine loads the Source.so that lies beside it.
#include <filesystem>
#include <string>

namespace OrvaxTest {

/// Copies the built engine into folder (created), with moduleFile as its Source.so when one is given;
/// answers the copy's path.
inline std::filesystem::path CopyEngineInto(const std::filesystem::path& folder, const std::string& moduleFile = {})
{
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(std::filesystem::path(ORVAX_BIN_DIR) / "Engine", folder / "Engine");
    if (!moduleFile.empty())
        std::filesystem::copy_file(moduleFile, folder / "Source.so");
    return folder / "Engine";
}

}  // namespace OrvaxTest
