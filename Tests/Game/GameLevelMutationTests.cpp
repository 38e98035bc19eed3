// The game's levels, with the game's own components, read in mutated copies: each copy loads whole or is
// refused with the JSON library's error leaving the world as it was, frames run on whatever loaded, and
// nothing crashes.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "Orvax.h"
#include "Support/MutationSweep.h"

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
        ASSERT_NO_FATAL_FAILURE(ReadLevelUnderTest(GetParam(), original));
    }

    std::string original;
};

}  // namespace

TEST_P(GameLevelMutants, EachCopyLoadsWholeOrIsRefusedAndAFrameRuns)
{
    const std::unique_ptr<Component> director(Factory::CreateComponent("Game Director"));
    ASSERT_NE(director, nullptr) << "the game's components are built in";
    ExpectEachMutantLoadsWholeOrNotAtAll(original, 2);
}

INSTANTIATE_TEST_SUITE_P(Levels, GameLevelMutants, ::testing::ValuesIn(kGameLevels),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::filesystem::path(info.param).stem().string();
                         });
