// The game's levels, with the game's own components, read in mutated copies: each copy loads whole or is
// refused with the JSON library's error, a frame runs on whatever loaded, and nothing crashes.
#include <gtest/gtest.h>

#include <filesystem>

#include "Orvax.h"
#include "Robustness/RobustnessFixture.h"

using namespace Orvax;

namespace {

const char* const kGameLevels[] = {
    "Projects/Demo/Content/Levels/Demo.olevel", "Projects/Demo/Content/Levels/Meadow.olevel",
    "Projects/Demo/Content/Levels/Canyon.olevel", "Projects/Demo/Content/Levels/Win.olevel",
    "Projects/Demo/Content/Levels/Restart.olevel"};

class GameLevelMutants : public OrvaxTest::MutationSweep, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        MutationSweep::SetUp();
        ASSERT_NE(Graphics::Pipeline::GetInstance().GetSpriteProgram(), nullptr) << "no GL context (run under Xvfb)";
        ProvideLevelAssets();
        original = OrvaxTest::ReadBytes(OrvaxTest::SourceFile(GetParam()));
        ASSERT_FALSE(original.empty()) << GetParam();
    }

    std::string original;
};

}  // namespace

TEST_P(GameLevelMutants, EachCopyLoadsWholeOrIsRefusedAndAFrameRuns)
{
    World& world = World::GetInstance();
    ASSERT_NE(Factory::CreateComponent("Game Director"), nullptr) << "the game's components are built in";
    const nlohmann::json good = nlohmann::json::parse(original);
    nlohmann::json copy = good;
    world.LoadSceneJ(copy);
    OrvaxTest::RunOneFrame();
    world.ClearLevel(true);
    for (const OrvaxTest::Mutant& mutant : OrvaxTest::JsonMutants(original)) {
        SCOPED_TRACE(mutant.what);
        nlohmann::json document = nlohmann::json::parse(mutant.bytes, nullptr, false);
        if (document.is_discarded())
            continue;
        try {
            world.LoadSceneJ(document);
        } catch (const nlohmann::json::exception&) {
        } catch (const std::exception& error) {
            ADD_FAILURE() << "not the JSON library's error: " << error.what();
        }
        OrvaxTest::RunOneFrame();
        OrvaxTest::RunOneFrame();
        world.ClearLevel(true);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, GameLevelMutants, ::testing::ValuesIn(kGameLevels),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::filesystem::path(info.param).stem().string();
                         });
