/*
 * Drives the CoreGraphics singleton on a real window and OpenGL context, then reads device state
 * and pixels back to see what its calls did. Tests that draw or query get it through Context,
 * which opens the window first. The window and the graphics object are singletons, so what one
 * test sets stays for a later one in the same process. NoWindowNoContext therefore has to run
 * where no test has opened the window yet.
 */
#include <gtest/gtest.h>

#include <GL/glew.h>

#include "Graphics/CoreGraphics.h"
#include "Platform/LastError.h"
#include "Platform/Window.h"

using Orvax::Graphics::Color;
using Orvax::Graphics::CoreGraphics;

namespace {

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a failed
// opening the test goes on, so a test that needs the context has to assert it itself.
CoreGraphics& Context()
{
    EXPECT_TRUE(Orvax::Graphics::OpenWindowWithContext()) << Orvax::Platform::LastError();
    return CoreGraphics::GetInstance();
}

}  // namespace

TEST(CoreGraphics, CoreContextWithTheFixedDeviceState)
{
    CoreGraphics& graphics = Context();
    ASSERT_TRUE(graphics.HasContext());
    GLint major = 0, minor = 0, profile = 0, flags = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    glGetIntegerv(GL_CONTEXT_FLAGS, &flags);
    // Version 3.3 becomes 33 and 4.1 becomes 41, so one comparison covers both numbers as long as
    // the minor one has a single digit.
    EXPECT_GE(major * 10 + minor, 33);
    // Profile and flags are bit masks, so single bits are tested and others may be set as well.
    EXPECT_TRUE(profile & GL_CONTEXT_CORE_PROFILE_BIT);
    EXPECT_TRUE(flags & GL_CONTEXT_FLAG_FORWARD_COMPATIBLE_BIT);

    GLint value = 0;
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    glGetIntegerv(GL_BLEND_SRC_RGB, &value);
    EXPECT_EQ(value, GL_SRC_ALPHA);
    glGetIntegerv(GL_BLEND_DST_RGB, &value);
    EXPECT_EQ(value, GL_ONE_MINUS_SRC_ALPHA);
    // GL_LEQUAL lets a fragment pass at the depth already stored, so something drawn later at the
    // same depth covers what was there.
    glGetIntegerv(GL_DEPTH_FUNC, &value);
    EXPECT_EQ(value, GL_LEQUAL);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &value);
    EXPECT_EQ(value, GL_TEXTURE0);
    EXPECT_TRUE(graphics.GetDepthTestEnabled());
    // OpenGL keeps an error until it is read, so one left by the setup or by the queries above
    // would show here.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(CoreGraphics, ViewportAndScissorFromTwoCorners)
{
    CoreGraphics& graphics = Context();
    // The second pair is a corner, not a size: the width is 100 - 20 = 80 and the height 50 - 10 =
    // 40, with the first pair as the origin.
    graphics.SetViewport(100, 50, 20, 10);
    GLint viewport[4], scissor[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_SCISSOR_BOX, scissor);
    EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), (std::vector<GLint>{100, 50, 80, 40}));
    EXPECT_EQ(std::vector<GLint>(scissor, scissor + 4), (std::vector<GLint>{100, 50, 80, 40}));
}

TEST(CoreGraphics, ClearColourReadsBackUprightAndStatesToggleOnlyOnChange)
{
    CoreGraphics& graphics = Context();
    glm::vec2 size = Orvax::Platform::Window::Window::GetInstance().GetDimensions();
    graphics.SetViewport(0, 0, int(size.x), int(size.y));
    graphics.SetClearColor(Color(1.0f, 0.0f, 0.0f, 1.0f));
    graphics.ClearFrameBuffer();
    // Paint only the bottom-left corner green: after the upright flip it is at the end of the pixel rows.
    glEnable(GL_SCISSOR_TEST);
    // A clear obeys the scissor box but not the viewport, so the box is what limits the green to
    // one pixel. OpenGL counts from the bottom-left.
    glScissor(0, 0, 1, 1);
    graphics.SetClearColor(Color(0.0f, 1.0f, 0.0f, 1.0f));
    graphics.ClearFrameBuffer();
    glDisable(GL_SCISSOR_TEST);

    int width = 0, height = 0;
    std::vector<unsigned char> pixels = graphics.ReadBackBuffer(width, height);
    ASSERT_EQ(width, int(size.x));
    ASSERT_EQ(height, int(size.y));
    EXPECT_EQ(std::vector<unsigned char>(pixels.begin(), pixels.begin() + 4),
              (std::vector<unsigned char>{255, 0, 0, 255}));
    // Rows run from the top with four bytes per pixel, so the last row starts after height - 1
    // full rows; an image 2 wide and 3 high would give 2 * 2 * 4 = 16.
    std::size_t bottomLeft = std::size_t(height - 1) * std::size_t(width) * 4;
    EXPECT_EQ(std::vector<unsigned char>(pixels.begin() + std::ptrdiff_t(bottomLeft),
                                         pixels.begin() + std::ptrdiff_t(bottomLeft + 4)),
              (std::vector<unsigned char>{0, 255, 0, 255}));
    // Swapping leaves the back buffer's contents undefined, so the pixels are read before this.
    graphics.Present();

    graphics.SetDepthTestEnabled(false);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    // Asks for the state already in place; the stored value must stay false.
    graphics.SetDepthTestEnabled(false);
    EXPECT_FALSE(graphics.GetDepthTestEnabled());
    graphics.SetDepthTestEnabled(true);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));

    EXPECT_FALSE(graphics.GetVSyncEnabled());
    graphics.SetVSyncEnabled(true);
    EXPECT_TRUE(graphics.GetVSyncEnabled());  // Xvfb's software driver ignores the interval itself
    graphics.SetVSyncEnabled(false);
    EXPECT_FALSE(graphics.GetVSyncEnabled());
}

TEST(CoreGraphics, NoWindowNoContext)
{
    EXPECT_FALSE(CoreGraphics::GetInstance().InitializeOpenGL(nullptr));
    EXPECT_FALSE(CoreGraphics::GetInstance().HasContext());
    // The window object exists before it is opened; it has no surface to put a context on.
    EXPECT_FALSE(CoreGraphics::GetInstance().InitializeOpenGL(&Orvax::Platform::Window::Window::GetInstance()));
    EXPECT_FALSE(CoreGraphics::GetInstance().HasContext());
}

TEST(CoreGraphics, TerminatedContextComesBackOnTheSameWindow)
{
    CoreGraphics& graphics = Context();
    graphics.TerminateOpenGL();
    EXPECT_FALSE(graphics.HasContext());
    graphics.Present();  // nothing to swap: no effect
    // Starting at -1 lets the 0 checked below prove that the width is written even without a
    // context.
    int width = -1, height = -1;
    EXPECT_TRUE(graphics.ReadBackBuffer(width, height).empty());
    EXPECT_EQ(width, 0);
    // Asserted because the clear and read that follow need a live context; their blue pixel shows
    // that the new one really draws.
    ASSERT_TRUE(graphics.Initialize()) << Orvax::Platform::LastError();
    graphics.SetClearColor(Color(0.0f, 0.0f, 1.0f, 1.0f));
    graphics.ClearFrameBuffer();
    std::vector<unsigned char> pixels = graphics.ReadBackBuffer(width, height);
    // Stops here on an empty result, since taking the first four bytes would run past its end.
    ASSERT_FALSE(pixels.empty());
    EXPECT_EQ(std::vector<unsigned char>(pixels.begin(), pixels.begin() + 4),
              (std::vector<unsigned char>{0, 0, 255, 255}));
}
