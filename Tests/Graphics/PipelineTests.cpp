// The frame as the pipeline draws it, read back from the window.
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "Assets/ResourceManager.h"
#include "Core/GameMode.h"
#include "Core/GameObject.h"
#include "Core/Runtime/EngineImporters.h"
#include "Core/Space.h"
#include "Core/World.h"
#include "Graphics/Components/Camera.h"
#include "Graphics/Components/RenderComp.h"
#include "Graphics/Pipeline.h"
#include "Graphics/ShaderProgram.h"
#include "Graphics/Texture.h"
#include "Platform/Input.h"
#include "Support/PipelineFixture.h"
#include "Support/TestGLContext.h"

using namespace Orvax;
using Graphics::Pipeline;
using OrvaxTest::ExpectColour;

namespace {

// Packed as 0xRRGGBBAA for the image writer, with alpha in the low byte. ExpectColour is given
// 0xRRGGBB instead, so a sprite painted kRed (0xFF0000FF) is looked for as 0xFF0000.
constexpr std::uint32_t kRed = 0xFF0000FFu, kBlue = 0x0000FFFFu, kGreen = 0x00FF00FFu;

class Rendering : public OrvaxTest::PipelineTest {
protected:
    // Passing one colour twice gives a plain image. The names must differ within a test wherever
    // the images do, because the name picks the file that is written.
    std::string TwoColour(const std::string& name, std::uint32_t top, std::uint32_t bottom)
    {
        return OrvaxTest::WriteTwoColourPng(TempFile(name), 8, 8, top, bottom);
    }
};

// Submits, in one run (same depth, program, texture and component): its sprite over its owner, a draw of
// its own painting `cover` over that spot, then its sprite again 300 units to the right.
class SpriteAroundADraw : public Graphics::RenderComp {
public:
    // Borrowed, not owned. It has to be set before the first frame and outlive it, since Cover
    // dereferences it without a null check.
    Graphics::Texture* cover = nullptr;

    void Render() override
    {
        Pipeline& pipeline = Pipeline::GetInstance();
        const glm::mat4 model = GetParent()->ModelMatrix();
        // The three submissions agree in everything the queue can sort by, so the order of these
        // calls is what decides which one ends up on top.
        pipeline.SubmitSprite(0.0f, GetProgram(), GetTexture(), this, GetModel(), model);
        // The component passed here is what Cover gets back when the queue reaches this entry,
        // later than this call.
        pipeline.SubmitDraw(0.0f, GetProgram(), GetTexture(), this, &Cover);
        // The translation stands left of the model matrix, so it applies after the scale. The copy
        // moves 300 world units, not 300 times the sprite's own size.
        pipeline.SubmitSprite(0.0f, GetProgram(), GetTexture(), this, GetModel(),
                              glm::translate(glm::mat4(1.0f), {300.0f, 0.0f, 0.0f}) * model);
    }

    // Static, so that it can be passed as a plain function. The downcast holds because Render
    // submits Cover with this same object as its component.
    static void Cover(Component* component)
    {
        auto* self = static_cast<SpriteAroundADraw*>(component);
        self->cover->Bind();
        // Cover draws the quad by itself, so it supplies the matrices of this draw too. The
        // identity texture matrix shows the whole image, and the owner's model matrix puts it
        // exactly over the first sprite.
        self->GetProgram()->SetShaderUniform("mtxTexture", glm::mat4(1.0f));
        self->GetProgram()->SetShaderUniform("mtxModel", self->GetParent()->ModelMatrix());
        self->GetModel()->Draw();
        self->GetTexture()->Bind();  // the run goes on with its own texture
    }
};

}  // namespace

TEST_F(Rendering, SpriteStandsUprightAtItsOwnersPositionAndScale)
{
    AddCamera(mSpace);
    // Position is the centre and scale the full size, so the sprite spans x 0 to 200 and y 0 to
    // 100. The colours meet at y 50, which puts y 90 in the red half and y 10 in the blue one.
    AddSprite(mSpace, TwoColour("upright.png", kRed, kBlue), {100, 50, 0}, {200, 100, 1});
    RenderFrame();
    ExpectColour(PixelAtWorld(100, 90), 0xFF0000, "top half");
    ExpectColour(PixelAtWorld(100, 10), 0x0000FF, "bottom half");
    ExpectColour(PixelAtWorld(10, 90), 0xFF0000, "near the left edge");
    // The three outside points lie 10 units beyond an edge, close enough to catch a sprite that is
    // slightly too large or off centre.
    ExpectColour(PixelAtWorld(100, 110), 0x000000, "above");
    ExpectColour(PixelAtWorld(210, 50), 0x000000, "right of it");
    ExpectColour(PixelAtWorld(-10, 50), 0x000000, "left of it");
}

TEST_F(Rendering, LargerDepthCoversSmallerDepth)
{
    AddCamera(mSpace);
    // Registered nearest first, so only the depth order can put the far one underneath.
    AddSprite(mSpace, TwoColour("near.png", kRed, kRed), {0, 0, 2}, {100, 100, 1});
    // The red sprite spans x -50 to 50 and this one -10 to 90. At x 20 both are present and the
    // red one at depth 2 must win over depth 1; at x 80 there is only blue.
    AddSprite(mSpace, TwoColour("far.png", kBlue, kBlue), {40, 0, 1}, {100, 100, 1});
    RenderFrame();
    ExpectColour(PixelAtWorld(20, 0), 0xFF0000, "overlap");
    ExpectColour(PixelAtWorld(80, 0), 0x0000FF, "far sprite alone");
}

TEST_F(Rendering, HiddenSpaceDrawsNothing)
{
    Space* hidden = World::GetInstance().SpawnSpace("Hidden");
    AddCamera(mSpace);
    AddSprite(hidden, TwoColour("hidden.png", kRed, kRed), {-200, 0, 0}, {100, 100, 1});
    // The control sprite: finding it green shows that the frame was really drawn, so the black at
    // -200 comes from the hidden space and not from an empty frame.
    AddSprite(mSpace, TwoColour("shown.png", kGreen, kGreen), {200, 0, 0}, {100, 100, 1});
    hidden->SetVisible(false);
    RenderFrame();
    ExpectColour(PixelAtWorld(-200, 0), 0x000000, "hidden space");
    ExpectColour(PixelAtWorld(200, 0), 0x00FF00, "visible space");
}

TEST_F(Rendering, WithoutAWorldCameraOnlyTheClearColourShows)
{
    // With the second argument left out, AddCamera makes the world camera. Here a camera exists in
    // the space but is not the one the world is seen through.
    AddCamera(mSpace, false);
    // Covers -200 to 200 both ways, so (0, 0) and (100, 100) would be red if it were drawn. The
    // third point, (-300, 0), lies on the line alone.
    AddSprite(mSpace, TwoColour("unseen.png", kRed, kRed), {0, 0, 0}, {400, 400, 1});
    Pipeline::GetInstance().DrawLine({-500, 0}, {500, 0}, {1, 1, 1, 1});
    RenderFrame();
    // The first element names the pair type, which lets the plain braces after it convert to the
    // same type.
    for (auto [x, y] : {std::pair{0.0f, 0.0f}, {100.0f, 100.0f}, {-300.0f, 0.0f}})
        ExpectColour(PixelAtWorld(x, y), 0x000000, "no camera");
    EXPECT_EQ(Pipeline::GetInstance().GetDebugLines().GetLineCount(), 1u);  // kept until a frame has a camera
}

TEST_F(Rendering, DebugLinesRectanglesAndCirclesAppearWhereDrawn)
{
    AddCamera(mSpace);
    Pipeline& pipeline = Pipeline::GetInstance();
    pipeline.DrawLine(-800.0f, -300.5f, 800.0f, -300.5f, {1, 0, 0, 1});
    // Centre and full size: the edges run along x -500 and -300 and along y -100 and 100, which is
    // where the checks below look.
    pipeline.DrawRect({-400, 0}, {200, 200}, {0, 1, 0, 1});
    pipeline.DrawCircle({400, 0}, 100.0f, {0, 0, 1, 1});
    RenderFrame();
    // Tells whether a colour channel (0 red, 1 green, 2 blue) is bright at one of nine points
    // within a unit of the given one. A thin line may be rasterised into a neighbouring pixel, so
    // a single exact sample would be too strict.
    auto lit = [&](float x, float y, int channel) {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (PixelAtWorld(x + dx, y + dy)[channel] > 200)
                    return true;
        return false;
    };
    EXPECT_TRUE(lit(0, -300.5f, 0)) << "line";
    EXPECT_TRUE(lit(-400, 100, 1)) << "rectangle top edge";
    EXPECT_TRUE(lit(-500, 0, 1)) << "rectangle left edge";
    EXPECT_FALSE(lit(-400, 0, 1)) << "rectangle inside";
    EXPECT_TRUE(lit(400, 100, 2)) << "circle top";
    EXPECT_TRUE(lit(300, 0, 2)) << "circle left";
    EXPECT_FALSE(lit(400, 0, 2)) << "circle centre";
    EXPECT_EQ(pipeline.GetDebugLines().GetLineCount(), 0u);  // emptied after the frame
}

TEST_F(Rendering, CursorMapsThroughTheWorldCamera)
{
    Graphics::Camera* camera = AddCamera(mSpace);
    // The camera is moved off the origin so that a mapping which forgets its position cannot pass
    // by accident.
    camera->GetParent()->SetPosition({30, -20, 10});
    Pipeline& pipeline = Pipeline::GetInstance();
    pipeline.SetViewport({0, 0, 1600, 900});
    RenderFrame();
    pipeline.UpdateMouse({800, 450});
    // The viewport's centre (800, 450) has to give exactly the position of the camera's owner.
    EXPECT_EQ(Platform::Input::mousePosition, glm::vec2(30, -20));
    EXPECT_FALSE(pipeline.IsMouseOutside());
    pipeline.UpdateMouse({1200, 225});  // a quarter of the view right and up
    // The view is 16 by 9 times the zoom of 112, so 1792 by 1008 units. The cursor is 400 of 1600
    // pixels to the right and 225 of 900 up, since window y grows downwards. A quarter of the view
    // each way gives (478, 232).
    EXPECT_EQ(Platform::Input::mousePosition, glm::vec2(30 + 0.25f * 1792, -20 + 0.25f * 1008));
    pipeline.UpdateMouse({1700, 450});
    EXPECT_TRUE(pipeline.IsMouseOutside());
    // Outside the viewport the camera no longer takes part: neither its position nor its zoom is
    // in this result. The value equals the pixel offset from the viewport's centre, 1700 - 800 and
    // 450 - 450.
    EXPECT_EQ(Platform::Input::mousePosition, glm::vec2(900, 0));
    EXPECT_EQ(Platform::Input::mousePositionScreen, glm::vec2(1700, 450));
}

TEST_F(Rendering, ClearingTheLevelForgetsLayersAndCameras)
{
    AddCamera(mSpace);
    AddSprite(mSpace, TwoColour("gone.png", kRed, kRed), {0, 0, 0}, {100, 100, 1});
    RenderFrame();
    // Establishes that the frame filled the layers, without which finding them empty after the
    // clearing would prove nothing.
    EXPECT_FALSE(Pipeline::GetInstance().GetLayers().empty());
    World::GetInstance().ClearLevel(false);
    EXPECT_TRUE(Pipeline::GetInstance().GetLayers().empty());
    EXPECT_TRUE(Pipeline::GetInstance().GetCameras().empty());
    // The main camera belonged to an object of the cleared level, so a pointer kept here would
    // dangle.
    EXPECT_EQ(GameMode::GetInstance().GetCamera(), nullptr);
    // A further frame shows that drawing does not reach for the sprites and camera that are gone.
    RenderFrame();
    ExpectColour(PixelAtWorld(0, 0), 0x000000, "after clearing");
}

TEST_F(Rendering, BadImagesNeverCrashAndNameTheFile)
{
    AddCamera(mSpace);
    const std::string good = TwoColour("good.png", kRed, kRed);
    std::string bytes;
    {
        std::ifstream in(good, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Each of these streams is a temporary, closed at the end of its statement, so the file is
    // complete on disk before AddSprite reads it.
    std::ofstream(TempFile("truncated.png"), std::ios::binary) << bytes.substr(0, bytes.size() / 3);
    // A whole, valid PNG whose extension alone is wrong, unlike the other two, whose contents are
    // unusable.
    std::ofstream(TempFile("renamed.jpg"), std::ios::binary) << bytes;
    std::ofstream(TempFile("text.png"), std::ios::binary) << "plain text";
    Graphics::RenderComp* truncated = AddSprite(mSpace, TempFile("truncated.png"), {-300, 0, 0}, {100, 100, 1});
    Graphics::RenderComp* renamed = AddSprite(mSpace, TempFile("renamed.jpg"), {0, 0, 0}, {100, 100, 1});
    AddSprite(mSpace, TempFile("text.png"), {300, 0, 0}, {100, 100, 1});
    RenderFrame();
    EXPECT_TRUE(LogMentions(TempFile("truncated.png")));
    EXPECT_TRUE(LogMentions(TempFile("text.png")));
    EXPECT_TRUE(LogMentions(TempFile("renamed.jpg")));
    ASSERT_NE(truncated->GetTexture(), nullptr);
    // The two failures end differently: the cut image leaves a texture object with no pixels,
    // while the misnamed one leaves the component with no texture at all. Drawing has to cope with
    // both.
    EXPECT_FALSE(truncated->GetTexture()->HasPixels());
    EXPECT_EQ(renamed->GetTexture(), nullptr);
    ExpectColour(PixelAtWorld(0, 0), 0x000000, "renamed image draws nothing");
}

TEST_F(Rendering, BadShaderFilesNeverCrashAndNameTheFile)
{
    const std::string number = TempFile("number.shader");
    // The key is present but holds a number where a path is expected, so the failure comes before
    // any stage can be loaded.
    std::ofstream(number) << R"({"Vertex Shader": 12, "Fragment Shader": "x.frag"})";
    std::ofstream(TempFile("broken.frag")) << "#version 330 core\nvoid main() { nonsense; }\n";
    std::ofstream(TempFile("ok.vert")) << "#version 330 core\nvoid main() { gl_Position = vec4(0.0); }\n";
    const std::string broken = TempFile("broken.shader");
    // Valid as a description, and its vertex stage is sound, so the failure lies in the fragment
    // stage alone. The stage names are relative and are found beside the .shader file.
    std::ofstream(broken) << R"({"Vertex Shader": "ok.vert", "Fragment Shader": "broken.frag"})";

    // The cast is unchecked and relies on the .shader extension yielding a shader program
    // resource.
    auto* numbered = static_cast<Assets::TResource<Graphics::ShaderProgram>*>(
        ResourceManager::GetInstance().GetResource(number.c_str()));
    // Either form of failure is accepted: no resource, or a resource that holds no program.
    EXPECT_TRUE(numbered == nullptr || numbered->Get() == nullptr);
    EXPECT_TRUE(LogMentions(number));
    auto* unlinked = static_cast<Assets::TResource<Graphics::ShaderProgram>*>(
        ResourceManager::GetInstance().GetResource(broken.c_str()));
    ASSERT_NE(unlinked, nullptr);
    ASSERT_NE(unlinked->Get(), nullptr);
    EXPECT_FALSE(unlinked->Get()->IsLinked());
    EXPECT_TRUE(LogMentions(TempFile("broken.frag")));

    // A sprite drawn with the unlinked program draws nothing and the frame goes on.
    AddCamera(mSpace);
    Graphics::RenderComp* sprite = AddSprite(mSpace, TwoColour("s.png", kRed, kRed), {0, 0, 0}, {100, 100, 1});
    sprite->SetProgram(unlinked->Get());
    AddSprite(mSpace, TwoColour("t.png", kGreen, kGreen), {300, 0, 0}, {100, 100, 1});
    RenderFrame();
    ExpectColour(PixelAtWorld(0, 0), 0x000000, "unlinked program");
    ExpectColour(PixelAtWorld(300, 0), 0x00FF00, "the sprite after it");
}

TEST(PipelineWithoutDisplay, TheEngineKeepsRunningAndDrawsNothing)
{
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    ResourceManager& resources = ResourceManager::GetInstance();
    Assets::Importers::RegisterEngineImporters(resources);
    resources.Initialize();
    Pipeline& pipeline = Pipeline::GetInstance();
    // With no display there is no sprite program, so the calls that follow run with nothing to
    // draw with.
    EXPECT_EQ(pipeline.GetSpriteProgram(), nullptr);
    Space* space = World::GetInstance().SpawnSpace("Space");
    GameObject* eye = space->SpawnObject("Eye");
    auto* camera = new Graphics::Camera();
    eye->AddComp(camera);
    GameMode::GetInstance().SetCamera(camera);
    GameObject* object = space->SpawnObject("Sprite");
    // The scene is complete enough for a frame to have work: a main camera, a sprite component and
    // a queued debug circle.
    object->AddComp(new Graphics::RenderComp());
    pipeline.DrawCircle({0, 0}, 5.0f, {1, 1, 1, 1});
    pipeline.Render(0);
    World::GetInstance().ClearLevel(false);
    // Getting this far without a crash is the result; there are no pixels to compare.
    SUCCEED();
}

TEST_F(Rendering, ConsecutiveSpritesOfOneTextureReachTheGpuAsOneDraw)
{
    AddCamera(mSpace);
    const std::string red = TwoColour("a.png", kRed, kRed), green = TwoColour("b.png", kGreen, kGreen);
    // Even indices are green and odd ones red. At 5 units apart and 4 wide the sprites do not
    // touch, so their order within depth 0 is free and can be regrouped by texture.
    for (int i = 0; i < 300; ++i)  // registration alternates the two textures
        AddSprite(mSpace, i % 2 ? red : green, {-800.0f + 5.0f * i, 0, 0}, {4, 4, 1});
    AddSprite(mSpace, red, {0, 200, 1}, {50, 50, 1});  // another depth: a run of its own
    RenderFrame();
    const Graphics::SpriteBatch* batch = Pipeline::GetInstance().GetSpriteBatch();
    // One draw for the 150 green sprites at depth 0, one for the 150 red ones there, and one for
    // the red sprite at depth 1. Drawn in registration order, the first 300 would need a draw
    // each, as the texture changes every time.
    EXPECT_EQ(batch->GetDrawCalls(), 3u);
    EXPECT_EQ(batch->GetSpritesDrawn(), 301u);
    ExpectColour(PixelAtWorld(-800, 0), 0x00FF00, "first sprite");
    ExpectColour(PixelAtWorld(-795, 0), 0xFF0000, "second sprite");
    ExpectColour(PixelAtWorld(0, 200), 0xFF0000, "the sprite at depth 1");
}

TEST_F(Rendering, AnotherDrawInsideASpriteRunKeepsItsPlaceInTheOrder)
{
    AddCamera(mSpace);
    // Lives on the stack of the test, which is long enough because the frame that uses it is drawn
    // before the test returns.
    Graphics::Texture green(1, 1, {0, 255, 0, 255});
    GameObject* object = mSpace->SpawnObject("Sprite");
    object->SetScale({100, 100, 1});
    auto* sprite = new SpriteAroundADraw();
    sprite->ChangeTexture(TwoColour("red.png", kRed, kRed).c_str());
    sprite->cover = &green;
    object->AddComp(sprite);
    RenderFrame();
    // The sprite queued before the other draw reaches the screen before it, in an instanced draw of its own.
    ExpectColour(PixelAtWorld(0, 0), 0x00FF00, "the draw over the first sprite");
    ExpectColour(PixelAtWorld(300, 0), 0xFF0000, "the sprite after it");
    const Graphics::SpriteBatch* batch = Pipeline::GetInstance().GetSpriteBatch();
    // The batch counts its own draws, not the one made by Cover. Without Cover the two sprites
    // would share one draw; Cover splits them into two draws of one sprite each.
    EXPECT_EQ(batch->GetDrawCalls(), 2u);
    EXPECT_EQ(batch->GetSpritesDrawn(), 2u);
}

TEST_F(Rendering, CameraKeysProjectionAndDepth)
{
    Graphics::Camera plain;
    plain.SetZoom(100.0f);
    // The default aspect of 16 by 9 times the zoom of 100.
    EXPECT_EQ(plain.GetViewRectangle(), glm::vec2(1600, 900));
    Graphics::Camera* world = AddCamera(mSpace);
    EXPECT_EQ(world->GetParent()->GetPosition().z, 10.0f);
    nlohmann::json saved;
    world->SerializeComponent(saved);
    EXPECT_EQ(saved,
              (nlohmann::json{{"AspectX", 16.0}, {"AspectY", 9.0}, {"CameraZoom", 112.0}, {"WorldCamera", true}}));
    nlohmann::json other;
    plain.SerializeComponent(other);
    EXPECT_EQ(other.at("WorldCamera"), false);

    Graphics::Camera reread;
    // "WorldCamera" may be absent, and is then no request to become the main camera.
    reread.FetchComponent({{"AspectX", 4.0}, {"AspectY", 3.0}, {"CameraZoom", 10.0}});
    EXPECT_EQ(GameMode::GetInstance().GetCamera(), world);  // no "WorldCamera": the main camera stays
    EXPECT_EQ(reread.GetAspect(), glm::vec2(4, 3));
    reread.FetchComponent({{"AspectX", 4.0}, {"AspectY", 3.0}, {"CameraZoom", 10.0}, {"WorldCamera", true}});
    EXPECT_EQ(GameMode::GetInstance().GetCamera(), &reread);
    // The zoom, unlike "WorldCamera", is required: leaving it out throws instead of keeping the
    // old value.
    EXPECT_THROW(reread.FetchComponent({{"AspectX", 4.0}, {"AspectY", 3.0}}), nlohmann::json::exception);
}
