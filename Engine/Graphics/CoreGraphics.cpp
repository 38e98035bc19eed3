/*
 * Brings up the OpenGL context on a window and wraps the GL calls for viewport, clearing,
 * presenting and reading back a frame. InitializeOpenGL runs in a fixed order: create the context,
 * load the entry points through GLEW, check the version, then set the device state, each step
 * needing the one before. A single instance holds the context and the v-sync flag, while the depth
 * test is asked of GL itself. The drawing wrappers expect a current context; ReadBackBuffer checks
 * that one exists.
 */
#include "Graphics/CoreGraphics.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <GL/glew.h>

#include "Core/Foundation/ConsoleD.h"
#include "Platform/LastError.h"
#include "Platform/MessageBox.h"
#include "Platform/Window.h"

namespace Orvax::Graphics {

namespace {

bool LoadEntryPoints()
{
    glewExperimental = GL_TRUE;  // core contexts hide the extension string GLEW would otherwise rely on
    GLenum code = glewInit();
    // glewInit may leave GL_INVALID_ENUM behind on a core context; it is not ours to report.
    while (glGetError() != GL_NO_ERROR) {}
    if (code == GLEW_OK)
        return true;
    const char* reason = reinterpret_cast<const char*>(glewGetErrorString(code));
    std::fprintf(stderr, "Error: %s\n", reason);
    Console::ConsoleD::GetInstance().Log(
        "OpenGL functions could not be loaded (%s); nothing will be drawn. "
        "Is a GLX display (X server or Xvfb) available?",
        reason);
    return false;
}

void SetFixedDeviceState()
{
    glEnable(GL_BLEND);
    // A source alpha of 0.25 gives a quarter of the new colour and three quarters of what is
    // already there.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBlendEquation(GL_FUNC_ADD);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glClearDepth(1.0);
    glDepthMask(GL_TRUE);
    // With LEQUAL, a draw at the same depth as an earlier one passes and lands on top, so
    // submission order decides between equal depths.
    glDepthFunc(GL_LEQUAL);
    glDepthRange(0.0, 1.0);
}

}  // namespace

CoreGraphics& CoreGraphics::GetInstance()
{
    static CoreGraphics instance;
    return instance;
}

bool CoreGraphics::Initialize() { return InitializeOpenGL(&Platform::Window::Window::GetInstance()); }

bool CoreGraphics::InitializeOpenGL(const Platform::Window::Window* window)
{
    // Any earlier context goes first, even when the window then turns out to be unusable.
    mContext.Destroy();
    if (window == nullptr || window->GetHandle() == nullptr)
        return false;
    if (!mContext.Create(*window, mMajorVersion, mMinorVersion)) {
        Console::ConsoleD::GetInstance().Log("No OpenGL context: %s", Platform::LastError());
        return false;
    }
    if (!LoadEntryPoints())
        return false;

    char version[20];
    std::snprintf(version, sizeof version, "GL_VERSION_%d_%d", mMajorVersion, mMinorVersion);
    if (!glewIsSupported(version)) {
        char text[255];
        char caption[255];
        std::snprintf(text, sizeof text, "OpenGL %d.%d is not supported! Please download latest GPU drivers!",
                      mMajorVersion, mMinorVersion);
        std::snprintf(caption, sizeof caption, "OpenGL %d.%d Not Supported", mMajorVersion, mMinorVersion);
        Platform::ShowMessageBox(text, caption, Platform::MessageBoxIcon::Information);
        return false;
    }
    SetFixedDeviceState();
    return true;
}

void CoreGraphics::TerminateOpenGL() { mContext.Destroy(); }

void CoreGraphics::SetViewport(int x0, int y0, int x1, int y1)
{
    // (100, 50, 740, 530) gives 640 by 480 at (100, 50). Only the size is made positive: x0 and y0
    // are passed on as they are, so they must be the lower left corner.
    int width = std::abs(x1 - x0);
    int height = std::abs(y1 - y0);
    glScissor(x0, y0, width, height);
    glViewport(x0, y0, width, height);
}

void CoreGraphics::SetClearColor(const Color& color)
{
    glClearColor(color.GetRed(), color.GetGreen(), color.GetBlue(), color.GetAlpha());
}

// glClear obeys the depth mask, so depth is cleared only while depth writes are on, as
// SetFixedDeviceState leaves them.
void CoreGraphics::ClearFrameBuffer() { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); }

void CoreGraphics::ClearColorBuffer() { glClear(GL_COLOR_BUFFER_BIT); }

void CoreGraphics::ClearDepthBuffer() { glClear(GL_DEPTH_BUFFER_BIT); }

void CoreGraphics::Present() { mContext.SwapBuffers(); }

bool CoreGraphics::GetDepthTestEnabled() const { return glIsEnabled(GL_DEPTH_TEST) == GL_TRUE; }

void CoreGraphics::SetDepthTestEnabled(bool on)
{
    if (GetDepthTestEnabled() == on)
        return;
    if (on)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
}

void CoreGraphics::SetVSyncEnabled(bool on)
{
    if (on == mVSync)
        return;
    mVSync = on;
    mContext.SetSwapInterval(on ? 1 : 0);
}

bool OpenWindowWithContext()
{
    Platform::Window::Window& window = Platform::Window::Window::GetInstance();
    // The window must come first, since the context is created on its handle; if it fails, no
    // context is attempted.
    return window.Initialize() && CoreGraphics::GetInstance().InitializeOpenGL(&window);
}

std::vector<unsigned char> CoreGraphics::ReadBackBuffer(int& width, int& height) const
{
    width = height = 0;
    if (!mContext.Exists())
        return {};
    mContext.GetDrawableSize(width, height);
    std::vector<unsigned char> rows(std::size_t(width) * std::size_t(height) * 4);
    // Rows are packed without padding, which is what the buffer's size and the stride below count
    // on.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL rows run bottom to top; an image file runs top to bottom.
    std::size_t stride = std::size_t(width) * 4;
    // Row y trades places with row height - 1 - y, so half the rows suffice: of 5 rows, 0 and 4
    // swap, 1 and 3 swap, and row 2 stays.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(rows.begin() + std::ptrdiff_t(y * stride), rows.begin() + std::ptrdiff_t((y + 1) * stride),
                         rows.begin() + std::ptrdiff_t((height - 1 - y) * stride));
    return rows;
}

}  // namespace Orvax::Graphics
