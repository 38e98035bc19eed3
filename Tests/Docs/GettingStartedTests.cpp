// docs/getting-started.md as a new user follows it: the page's component (built from the page by the build
// into a module of its own) named in a level by the page's object, in the real engine.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <stb_image_write.h>
#include <nlohmann/json.hpp>

#include "Support/EngineCopy.h"
#include "Support/RunProgram.h"
#include "Support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

std::string Page()
{
    // If the page cannot be opened the result is an empty string. Block then finds nothing, and
    // the test stops at its first ASSERT.
    std::ifstream in(std::string(ORVAX_SOURCE_DIR) + "/docs/getting-started.md");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The text between the fence line "```<info>" and the fence that closes it.
std::string Block(const std::string& page, const std::string& info)
{
    // The newline belongs to the search text, so a fence whose info line goes on after info does
    // not match.
    const std::string opening = "```" + info + "\n";
    const std::size_t start = page.find(opening);
    if (start == std::string::npos)
        return {};
    const std::size_t body = start + opening.size();
    // The newline before the closing fence stays in the result. Without a closing fence the length
    // becomes huge and substr cuts it down to the rest of the page.
    return page.substr(body, page.find("```", body) - body);
}

/// The quoted text the page promises right after `lead`.
std::string Promise(const std::string& page, const std::string& lead)
{
    const std::size_t start = page.find(lead + "`");
    if (start == std::string::npos)
        return {};
    // The extra 1 skips the opening backtick. With lead "says " and a page starting "says `ok`",
    // start is 0, text is 6 and the result is "ok".
    const std::size_t text = start + lead.size() + 1;
    return page.substr(text, page.find('`', text) - text);
}

TEST(GettingStarted, ThePagesComponentNamedInThePagesLevelObjectRunsInTheEngine)
{
    const std::string page = Page();
    const std::string object = Block(page, "json level-object");
    ASSERT_FALSE(object.empty()) << "the page names its level object in a ```json level-object block";
    const std::string promised = Promise(page, "Standard error now says ");
    // An empty promise has to stop the test here, since find would report an empty string as
    // present in whatever the engine printed.
    ASSERT_FALSE(promised.empty());

    OrvaxTest::TempFolder scratch("getting-started");
    const fs::path engine = OrvaxTest::CopyEngineInto(scratch.Path() / "engine", ORVAX_GETTING_STARTED_MODULE);
    const fs::path run = scratch.Path() / "run";
    fs::create_directories(run);
    // A link makes the built engine's Content available in the run folder without copying it.
    fs::create_directory_symlink(fs::path(ORVAX_BIN_DIR) / "Content", run / "Content");
    scratch.Write("run/Config/launch.ini", R"({"Startup Project": "Game\\Game.oproject"})");
    scratch.Write("run/Game/Game.oproject", R"({"GameLevel": "Levels\\First.olevel"})");
    scratch.Write("run/Game/Content/LoadingScreen.olevel", R"({"Spaces": [{"Name": "Loading", "GameObjects": null}]})");
    // In nlohmann's braces a list made up of pairs with a string first becomes an object, other
    // lists become arrays. The result is one space named "Main" whose GameObjects array holds just
    // the page's object.
    nlohmann::json level = {{"Spaces", {{{"Name", "Main"}, {"GameObjects", {nlohmann::json::parse(object)}}}}}};
    scratch.Write("run/Game/Content/Levels/First.olevel", level.dump(4));
    fs::create_directories(run / "Game/Content/Textures");
    // Four opaque white pixels of four bytes each, written below as a 2 x 2 image with 8 bytes per
    // row.
    const unsigned char white[4 * 4] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    stbi_write_png((run / "Game/Content/Textures/Cloud.png").c_str(), 2, 2, 4, white, 2 * 4);

    const OrvaxTest::ProgramRun result =
        OrvaxTest::RunProgramReadingErrors(engine.string(), run, {"ORVAX_EXIT_AFTER_FRAMES=30"});
    // The exit status alone would not show that the component ran, so the promised text must also
    // appear on standard error, and the two failure messages must not.
    EXPECT_EQ(result.status, 0) << result.standardError;
    EXPECT_NE(result.standardError.find(promised), std::string::npos) << promised << "\nin:\n" << result.standardError;
    EXPECT_EQ(result.standardError.find("No such component"), std::string::npos) << result.standardError;
    EXPECT_EQ(result.standardError.find("could not be loaded"), std::string::npos) << result.standardError;
}

}  // namespace
