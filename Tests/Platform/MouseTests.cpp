// The real cursor, warped under Xvfb, through the pipeline's mouse mapping.
#include <gtest/gtest.h>

#include <SDL.h>

#include "Core/GameObject.h"
#include "Graphics/Components/Camera.h"
#include "Graphics/Pipeline.h"
#include "Platform/Input.h"
#include "Platform/Window.h"
#include "Support/PipelineFixture.h"

using namespace Orvax;
namespace Input = Orvax::Platform::Input;

namespace {

class MouseMapping : public OrvaxTest::PipelineTest {
protected:
    // Moves the system cursor to a window pixel and waits until the window sees it there. Tests run
    // side by side on one X server, so another test's window may hold the pointer for a while.
    bool PutCursor(int x, int y)
    {
        Platform::Window::Window& window = Platform::Window::Window::GetInstance();
        for (int attempt = 0; attempt < 200; ++attempt) {
            SDL_RaiseWindow(window.GetHandle());
            SDL_WarpMouseInWindow(window.GetHandle(), x, y);
            window.Update();
            int seenX = -1, seenY = -1;
            SDL_GetMouseState(&seenX, &seenY);
            if (seenX == x && seenY == y)
                return true;
            SDL_Delay(10);
        }
        return false;
    }
};

}  // namespace

TEST_F(MouseMapping, CursorAtTheViewportCentreIsTheWorldCameraOwnersPosition)
{
    Graphics::Camera* camera = AddCamera(mSpace);
    camera->GetParent()->SetPosition({250.0f, -75.0f, 10.0f});
    Graphics::Pipeline::GetInstance().SetViewport({0.0f, 0.0f, float(kWidth), float(kHeight)});
    if (!PutCursor(kWidth / 2, kHeight / 2))
        GTEST_SKIP() << "another window kept the pointer";
    RenderFrame();
    EXPECT_EQ(Input::mousePosition, glm::vec2(250.0f, -75.0f));
    EXPECT_EQ(Input::mousePositionScreen, glm::vec2(kWidth / 2, kHeight / 2));
    EXPECT_TRUE(Input::IsMouseInsideViewport());

    // A quarter of the window to the right shows a quarter of the camera's view to the right.
    if (!PutCursor(kWidth * 3 / 4, kHeight / 2))
        GTEST_SKIP() << "another window kept the pointer";
    RenderFrame();
    EXPECT_FLOAT_EQ(Input::mousePosition.x, 250.0f + 0.25f * camera->GetViewRectangle().x);
    EXPECT_FLOAT_EQ(Input::mousePosition.y, -75.0f);

    Graphics::Pipeline::GetInstance().SetViewport({0.0f, 0.0f, 100.0f, 100.0f});
    EXPECT_FALSE(Input::IsMouseInsideViewport());
}

TEST_F(MouseMapping, TheDefaultViewportFollowsTheWindowWhenItIsResized)
{
    Graphics::Camera* camera = AddCamera(mSpace);
    camera->GetParent()->SetPosition({40.0f, 25.0f, 10.0f});
    Platform::Window::Window& window = Platform::Window::Window::GetInstance();
    constexpr int kResizedWidth = 1200, kResizedHeight = 700;
    SDL_SetWindowSize(window.GetHandle(), kResizedWidth, kResizedHeight);
    // The X server applies the resize a moment later and the window hears of it through its events.
    for (int attempt = 0; attempt < 200 && window.GetDimensions() != glm::vec2(kResizedWidth, kResizedHeight);
         ++attempt) {
        SDL_Delay(10);
        window.Update();
    }
    ASSERT_EQ(window.GetDimensions(), glm::vec2(kResizedWidth, kResizedHeight));
    EXPECT_EQ(Graphics::Pipeline::GetInstance().GetViewport(), glm::vec4(0.0f, 0.0f, kResizedWidth, kResizedHeight));

    // The centre of the resized window is the camera's position; its right edge half a view to the right.
    if (!PutCursor(kResizedWidth / 2, kResizedHeight / 2))
        GTEST_SKIP() << "another window kept the pointer";
    RenderFrame();
    EXPECT_EQ(Input::mousePosition, glm::vec2(40.0f, 25.0f));
    if (!PutCursor(kResizedWidth * 3 / 4, kResizedHeight / 4))
        GTEST_SKIP() << "another window kept the pointer";
    RenderFrame();
    EXPECT_FLOAT_EQ(Input::mousePosition.x, 40.0f + 0.25f * camera->GetViewRectangle().x);
    EXPECT_FLOAT_EQ(Input::mousePosition.y, 25.0f + 0.25f * camera->GetViewRectangle().y);
    EXPECT_TRUE(Input::IsMouseInsideViewport());
}
