#pragma once
// What the benchmarks that start the real engine share: the engine beside the benchmark's build, and a
// run of it in a folder with extra environment variables.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Support/RunProgram.h"

namespace OrvaxBench {

/// The build's bin folder (the benchmarks live in <build>/bench).
inline std::filesystem::path BinFolder()
{
    return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "bin";
}

/// Runs the engine headless in `folder` with the variables ("NAME=value"); answers its exit status.
inline int RunEngine(const std::filesystem::path& folder, std::vector<std::string> variables)
{
    variables.insert(variables.end(), {"ORVAX_HEADLESS=1", "ALSOFT_DRIVERS=null"});
    return OrvaxTest::RunProgram((BinFolder() / "Engine").string(), folder, variables);
}

inline void WriteText(const std::filesystem::path& file, const std::string& text)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

/// A fresh run folder (under the temporary folder, named after `tag`) whose launch file names a project
/// with one empty level; the engine's content is linked in.
inline std::filesystem::path EmptyProjectFolder(const std::string& tag)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("orvax-bench-" + tag);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::filesystem::create_directory_symlink(BinFolder() / "Content", dir / "Content");
    WriteText(dir / "Config/launch.ini", R"({"Startup Project": "Empty\\Empty.oproject"})");
    WriteText(dir / "Empty/Empty.oproject", R"({"GameLevel": "Levels\\Empty.olevel"})");
    const std::string emptyLevel = R"({"Spaces": [{"Name": "Main", "GameObjects": null}]})";
    WriteText(dir / "Empty/Content/LoadingScreen.olevel", emptyLevel);
    WriteText(dir / "Empty/Content/Levels/Empty.olevel", emptyLevel);
    return dir;
}

inline std::string ReadText(const std::filesystem::path& file)
{
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace OrvaxBench
