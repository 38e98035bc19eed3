// The engine is built in floors: a file includes only headers of its own floor and the floors below.
// The floors are the table under "## Floors" in README.md, so the document and the check never disagree.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Floor {
    int level = 0;
    std::string prefix;  // a path below the source root, e.g. "Engine/Core/Foundation"
};

// Includes that climb on purpose; each one is commented where it stands.
const std::set<std::pair<std::string, std::string>> kSanctioned = {
    // World::ClearLevel resets the services a level uses.
    {"Engine/Core/World.cpp", "Audio/AudioManager.h"},
    {"Engine/Core/World.cpp", "Graphics/Pipeline.h"},
    {"Engine/Core/World.cpp", "Physics/CollisionSystem.h"},
    // A space deleted by a scene load drops its pipeline layer.
    {"Engine/Core/WorldSerialization.cpp", "Graphics/Pipeline.h"},
    // The pipeline drives the cameras and sprites registered with it.
    {"Engine/Graphics/Pipeline.cpp", "Graphics/Components/Camera.h"},
    {"Engine/Graphics/Pipeline.cpp", "Graphics/Components/RenderComp.h"},
};

fs::path SourceRoot() { return ORVAX_SOURCE_DIR; }

// Rows of the form "| 3 | `Engine/Core`, `Engine/Events` | ... |".
std::vector<Floor> ReadFloorTable(const fs::path& readme)
{
    std::ifstream in(readme);
    std::vector<Floor> floors;
    bool inSection = false;
    const std::regex row(R"(^\|\s*(\d+)\s*\|([^|]*)\|)");
    const std::regex folder("`([^`]+)`");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("## ", 0) == 0)
            inSection = line == "## Floors";
        std::smatch match;
        if (!inSection || !std::regex_search(line, match, row))
            continue;
        const int level = std::stoi(match[1]);
        const std::string cell = match[2];
        for (std::sregex_iterator it(cell.begin(), cell.end(), folder), end; it != end; ++it)
            floors.push_back({level, (*it)[1]});
    }
    return floors;
}

// The floor of the longest table entry that holds the path; -1 when none does.
int FloorOf(const std::vector<Floor>& floors, const std::string& path)
{
    int level = -1;
    std::size_t longest = 0;
    for (const Floor& floor : floors) {
        const bool holds = path == floor.prefix || path.rfind(floor.prefix + "/", 0) == 0;
        if (holds && floor.prefix.size() >= longest) {
            longest = floor.prefix.size();
            level = floor.level;
        }
    }
    return level;
}

std::vector<std::string> SourceFiles()
{
    std::vector<std::string> files;
    for (const char* top : {"Engine", "Game"})
        for (const auto& entry : fs::recursive_directory_iterator(SourceRoot() / top)) {
            const std::string extension = entry.path().extension().string();
            if (entry.is_regular_file() && (extension == ".h" || extension == ".cpp"))
                files.push_back(fs::relative(entry.path(), SourceRoot()).generic_string());
        }
    return files;
}

// "file:line includes X (floor a) from floor b" for every include that climbs.
std::vector<std::string> UpwardIncludes(const std::vector<Floor>& floors)
{
    std::vector<std::string> problems;
    const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    for (const std::string& file : SourceFiles()) {
        const int own = FloorOf(floors, file);
        if (own < 0) {
            problems.push_back(file + ": the floor table in README.md names no floor for this file");
            continue;
        }
        std::ifstream in(SourceRoot() / file);
        int number = 0;
        for (std::string line; std::getline(in, line);) {
            ++number;
            std::smatch match;
            if (!std::regex_search(line, match, include))
                continue;
            const std::string header = match[1];
            if (!fs::exists(SourceRoot() / "Engine" / header))
                continue;  // a header beside the file, or a library's
            const int theirs = FloorOf(floors, "Engine/" + header);
            if (theirs > own && !kSanctioned.count({file, header})) {
                std::ostringstream problem;
                problem << file << ":" << number << " includes " << header << " (floor " << theirs << ") from floor "
                        << own;
                problems.push_back(problem.str());
            }
        }
    }
    return problems;
}

TEST(Floors, TheReadmeTableNamesEveryEngineFolder)
{
    const std::vector<Floor> floors = ReadFloorTable(SourceRoot() / "README.md");
    ASSERT_FALSE(floors.empty()) << "README.md has no \"## Floors\" table";
    for (const Floor& floor : floors)
        EXPECT_TRUE(fs::exists(SourceRoot() / floor.prefix)) << floor.prefix << " is in the table but not in the tree";
}

TEST(Floors, NoIncludeClimbsAFloor)
{
    const std::vector<Floor> floors = ReadFloorTable(SourceRoot() / "README.md");
    ASSERT_FALSE(floors.empty());
    std::string report;
    for (const std::string& problem : UpwardIncludes(floors))
        report += problem + "\n";
    EXPECT_TRUE(report.empty()) << report;
}

TEST(Floors, EverySanctionedIncludeStillStands)
{
    // A sanctioned include that has gone should leave the list too, so the list shows only live exceptions.
    for (const auto& [file, header] : kSanctioned) {
        std::ifstream in(SourceRoot() / file);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_NE(text.str().find("\"" + header + "\""), std::string::npos) << file << " no longer includes " << header;
    }
}

}  // namespace
