// The real cursor, warped under Xvfb, through the pipeline's mouse mapping.
#include <gtest/gtest.h>

#include <SDL.h>

#include "Core/GameObject.h"
#include "Graphics/Camera.h"
#include "Graphics/Pipeline.h"
#include "Graphics/PipelineFixture.h"
#include "Platform/Input.h"
#include "Platform/Window.h"

using namespace Orvax;
namespace Input = Orvax::Platform::Input;

namespace {

class MouseMapping : public OrvaxTest::PipelineTest {
protected:
    // Moves the system cursor to a window pixel and lets the window see it.
    void PutCursor(int x, int y)
    {
        Platform::Window::Window& window = Platform::Window::Window::GetInstance();
        SDL_WarpMouseInWindow(window.GetHandle(), x, y);
        for (int i = 0; i < 10; ++i) {
            window.Update();
            int seenX = -1, seenY = -1;
            SDL_GetMouseState(&seenX, &seenY);
            if (seenX == x && seenY == y)
                return;
            SDL_Delay(5);
        }
    }
};

}  // namespace

TEST_F(MouseMapping, CursorAtTheViewportCentreIsTheWorldCameraOwnersPosition)
{
    Graphics::Camera* camera = AddCamera(mSpace);
    camera->GetParent()->SetPosition({250.0f, -75.0f, 10.0f});
    Graphics::Pipeline::GetInstance().SetViewport({0.0f, 0.0f, float(kWidth), float(kHeight)});
    PutCursor(kWidth / 2, kHeight / 2);
    RenderFrame();
    EXPECT_EQ(Input::mousePosition, glm::vec2(250.0f, -75.0f));
    EXPECT_EQ(Input::mousePositionScreen, glm::vec2(kWidth / 2, kHeight / 2));
    EXPECT_TRUE(Input::IsMouseInsideViewport());

    // A quarter of the window to the right shows a quarter of the camera's view to the right.
    PutCursor(kWidth * 3 / 4, kHeight / 2);
    RenderFrame();
    EXPECT_FLOAT_EQ(Input::mousePosition.x, 250.0f + 0.25f * camera->GetViewRectangle().x);
    EXPECT_FLOAT_EQ(Input::mousePosition.y, -75.0f);

    Graphics::Pipeline::GetInstance().SetViewport({0.0f, 0.0f, 100.0f, 100.0f});
    EXPECT_FALSE(Input::IsMouseInsideViewport());
}
