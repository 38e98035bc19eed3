// Every mutant of a space file and of an archetype file, imported through the resource manager into a
// running level, then one frame.
#include <gtest/gtest.h>

#include <functional>

#include <nlohmann/json.hpp>

#include "Assets/ResourceManager.h"
#include "Core/Space.h"
#include "Core/World.h"
#include "Graphics/Pipeline.h"
#include "Support/MutationSweep.h"

using namespace Orvax;

namespace {

class SceneFileMutants : public OrvaxTest::MutationSweep {
protected:
    void SetUp() override
    {
        MutationSweep::SetUp();
        ASSERT_NE(Graphics::Pipeline::GetInstance().GetSpriteProgram(), nullptr) << "no GL context (run under Xvfb)";
        ProvideLevelAssets();
        level = nlohmann::json::parse(
            OrvaxTest::ReadBytes(OrvaxTest::SourceFile("Projects/Demo/Content/Levels/Demo.olevel")));
    }

    // Imports each mutant of `good` into a fresh level; after each, the good file still imports to `expected`.
    void Sweep(const std::string& extension, const nlohmann::json& good,
               const std::function<std::string()>& describeWorld)
    {
        World& world = World::GetInstance();
        auto importInto = [&](const std::string& bytes) {
            world.ClearLevel(false);
            rm.GetResource(WriteFresh("scene", extension, bytes).c_str());
            OrvaxTest::RunOneFrame();
        };
        importInto(good.dump(4));
        const std::string expected = describeWorld();
        for (const OrvaxTest::Mutant& mutant : OrvaxTest::JsonMutants(good.dump(4))) {
            SCOPED_TRACE(mutant.what);
            EXPECT_NO_THROW(importInto(mutant.bytes));
            importInto(good.dump(4));
            ASSERT_EQ(describeWorld(), expected) << "the good file no longer imports the same";
        }
    }

    nlohmann::json level;
};

TEST_F(SceneFileMutants, SpaceFiles)
{
    Sweep("ospace", level["Spaces"][0], [] { return OrvaxTest::WorldSignature(); });
}

TEST_F(SceneFileMutants, ArchetypeFiles)
{
    // The hero: an object with several components.
    nlohmann::json hero;
    for (const nlohmann::json& object : level["Spaces"][0]["GameObjects"])
        if (object["Components"].is_array() &&
            (hero.is_null() || object["Components"].size() > hero["Components"].size()))
            hero = object;
    ASSERT_FALSE(hero.is_null());
    Sweep("arc", hero, [] {
        World::GetInstance().DestroyPendingRemovals();
        return OrvaxTest::WorldSignature();
    });
}

}  // namespace
