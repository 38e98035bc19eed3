// The pipeline's built-in assets against a level change's collection.
#include <gtest/gtest.h>

#include "Assets/ResourceManager.h"
#include "Support/PipelineFixture.h"
#include "Support/TestGLContext.h"

using Orvax::ResourceManager;

namespace {

class BuiltInAssets : public OrvaxTest::PipelineTest {};

}  // namespace

TEST_F(BuiltInAssets, CollectionKeepsThePipelinesBuiltInsAndSpritesStillDraw)
{
    ResourceManager& rm = ResourceManager::GetInstance();
    rm.GetEngineResource("Textures\\Default.png");
    const std::string level = OrvaxTest::WriteTwoColourPng(TempFile("level.png"), 2, 2, 0x20C040FF, 0x20C040FF);
    rm.GetResource(level.c_str());

    rm.ResetManagerUsageFlag();
    rm.CollectGarbage();
    for (const char* name :
         {"Shaders\\Line.shader", "Shaders\\TextureMap.shader", "Textures\\Default.png", "quad.model"})
        EXPECT_TRUE(rm.IsRegistered((std::string(rm.GetEnginePath()) + name).c_str())) << name;
    EXPECT_FALSE(rm.IsRegistered(level.c_str()));

    // The programs and the quad the pipeline holds are the ones that survived: a sprite still draws.
    AddCamera(mSpace);
    AddSprite(mSpace, level, {0.0f, 0.0f, 0.0f}, {100.0f, 100.0f, 1.0f});
    RenderFrame();
    OrvaxTest::ExpectColour(PixelAtWorld(0.0f, 0.0f), 0x20C040, "sprite drawn after the collection");
}
