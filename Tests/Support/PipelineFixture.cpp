/*
 * Draws small scenes through the engine's pipeline and reads the pixels back. SetUp prepares the
 * resources, the window size and an empty space; a test then adds a camera and sprites, calls
 * RenderFrame and samples the result. Reads come from the back buffer, so they belong after
 * RenderFrame and before anything else draws or swaps.
 */
#include "Support/PipelineFixture.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include <GL/glew.h>

#include "Assets/ResourceManager.h"
#include "Core/Foundation/ConsoleD.h"
#include "Core/GameMode.h"
#include "Core/GameObject.h"
#include "Core/Runtime/EngineImporters.h"
#include "Core/Space.h"
#include "Core/World.h"
#include "Graphics/BackgroundTextureLoader.h"
#include "Graphics/Components/Camera.h"
#include "Graphics/Components/RenderComp.h"
#include "Graphics/CoreGraphics.h"
#include "Graphics/Pipeline.h"
#include "Platform/Window.h"

using namespace Orvax;

namespace OrvaxTest {

void SettleWindowSize()
{
    // The window opens at 600 x 400; without a window manager the X server applies a resize only later,
    // and the GL drawable follows at a buffer swap.
    Platform::Window::Window& window = Platform::Window::Window::GetInstance();
    window.SetSize({PipelineTest::kWidth, PipelineTest::kHeight});
    Graphics::CoreGraphics::GetInstance().Present();
    // The wait gives the X server time to apply the resize before Update runs and the second swap
    // follows.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    window.Update();
    Graphics::CoreGraphics::GetInstance().Present();
}

void PipelineTest::SetUp()
{
    ResourceManager& resources = ResourceManager::GetInstance();
    Assets::Importers::RegisterEngineImporters(resources);
    resources.Initialize();
    // Called for its effect alone, so that the pipeline exists before the window is resized.
    Graphics::Pipeline::GetInstance();
    SettleWindowSize();
    ASSERT_NE(Graphics::Pipeline::GetInstance().GetSpriteProgram(), nullptr) << "no GL context (run under Xvfb)";
    Graphics::CoreGraphics::GetInstance().SetClearColor({0.0f, 0.0f, 0.0f, 1.0f});
    // Clearing has to come before the spawn, or it would take the new space with it.
    World::GetInstance().ClearLevel(true);
    mSpace = World::GetInstance().SpawnSpace("Test Space");
}

void PipelineTest::TearDown() { World::GetInstance().ClearLevel(true); }

Graphics::Camera* PipelineTest::AddCamera(Space* space, bool worldCamera)
{
    GameObject* eye = space->SpawnObject("Camera");
    auto* camera = new Graphics::Camera();
    // PixelAtWorld counts one world unit as one pixel and depends on this zoom.
    camera->SetZoom(kWidth / 16.0f);
    eye->AddComp(camera);
    if (worldCamera)
        GameMode::GetInstance().SetCamera(camera);
    return camera;
}

Graphics::RenderComp* PipelineTest::AddSprite(Space* space, const std::string& path, const glm::vec3& position,
                                              const glm::vec3& size)
{
    GameObject* object = space->SpawnObject("Sprite");
    object->SetPosition(position);
    object->SetScale(size);
    auto* sprite = new Graphics::RenderComp();
    sprite->ChangeTexture(path.c_str());
    object->AddComp(sprite);
    return sprite;
}

void PipelineTest::RenderFrame()
{
    // Textures imported after the first wait on the background loader, as during a level change.
    BackgroundTextureLoader& loader = BackgroundTextureLoader::GetInstance();
    // The limit keeps a texture that never finishes from hanging the test: after 10000 steps, at
    // least 2 seconds of sleep, the frame is drawn anyway.
    for (int step = 0; step < 10000 && loader.GetQueueSize() > 0; ++step) {
        loader.Step();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    Graphics::Pipeline::GetInstance().Render(0);
    glFinish();
}

std::array<std::uint8_t, 4> PipelineTest::Pixel(int x, int y) const
{
    std::array<std::uint8_t, 4> rgba{};
    glReadBuffer(GL_BACK);
    // Callers count y from the top while GL counts rows from the bottom, so y = 0 reads row
    // kHeight - 1.
    glReadPixels(x, kHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

std::vector<std::uint8_t> PipelineTest::ReadFrame() const
{
    // Rows stay in GL order, bottom first, so the pixel at x and y from the top starts at
    // ((kHeight - 1 - y) * kWidth + x) * 4. Four bytes per pixel also mean that GL's default row
    // alignment adds no padding.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kWidth) * kHeight * 4);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

std::array<std::uint8_t, 4> PipelineTest::PixelAtWorld(float x, float y) const
{
    // The world origin falls on the middle of the window and world y points up, so y = 10 reads
    // ten rows above the middle.
    return Pixel(static_cast<int>(kWidth / 2.0f + x), static_cast<int>(kHeight / 2.0f - y));
}

bool PipelineTest::LogMentions(const std::string& text) const
{
    // Searches the whole log, so a line written before the test began can match too.
    for (const std::string& line : Console::ConsoleD::GetInstance().GetLog())
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

void ExpectColour(const std::array<std::uint8_t, 4>& pixel, std::uint32_t rgb, const char* where)
{
    // 0xFF8000 splits into 255, 128 and 0. Each channel may be off by 3, so 125 to 131 pass for
    // 128; alpha is not compared.
    const int expected[3] = {int(rgb >> 16 & 0xFF), int(rgb >> 8 & 0xFF), int(rgb & 0xFF)};
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(pixel[c], expected[c], 3) << where << " channel " << c;
}

}  // namespace OrvaxTest
