#pragma once
// The GL state of the engine: the OpenGL 3.3 core context on the engine window (made by Platform::GLContext),
// the fixed device state every draw relies on, and thin wrappers for viewport, clearing, presenting, depth
// testing and v-sync. The context is current on the main thread only; every GL call of the engine happens there.
#include <vector>

#include "Graphics/Color.h"
#include "Platform/GLContext.h"

namespace Orvax::Platform::Window {
class Window;
}

namespace Orvax::Graphics {

class CoreGraphics {
public:
    static CoreGraphics& GetInstance();

    /// Creates the context on the engine window (Platform::Window).
    bool Initialize();
    /// Creates a 3.3 core, forward-compatible context on window, loads the GL entry points and sets the
    /// fixed state (alpha blending, texture unit 0, depth test LEQUAL over [0, 1]). False on failure:
    /// a GLEW failure prints "Error: <text>" on standard error, a missing GL 3.3 shows a message box.
    bool InitializeOpenGL(const Platform::Window::Window* window);
    /// Makes no context current and deletes the context if there is one.
    void TerminateOpenGL();
    bool HasContext() const { return mContext.Exists(); }

    /// Viewport and scissor box at (x0, y0), |x1 - x0| wide and |y1 - y0| high.
    void SetViewport(int x0, int y0, int x1, int y1);
    void SetClearColor(const Color& color);
    /// Clears colour and depth.
    void ClearFrameBuffer();
    /// Clears one of them, for a frame that may need no depth at all.
    void ClearColorBuffer();
    void ClearDepthBuffer();
    /// Swaps the window's buffers.
    void Present();

    bool GetDepthTestEnabled() const;
    /// Changes the GL state only when it differs.
    void SetDepthTestEnabled(bool on);
    bool GetVSyncEnabled() const { return mVSync; }
    /// Sets the swap interval only when on differs from the stored flag.
    void SetVSyncEnabled(bool on);

    /// The frame as it is in the back buffer (before Present), rows from top to bottom, RGBA.
    std::vector<unsigned char> ReadBackBuffer(int& width, int& height) const;

private:
    CoreGraphics() = default;

    bool mVSync = false;
    Platform::GLContext mContext;
    int mMajorVersion = 3;
    int mMinorVersion = 3;
};

/// Opens the engine window (Platform::Window) and creates the GL context on it; false when either fails
/// (the message has been shown). Start-up reaches it through the render pipeline's construction.
bool OpenWindowWithContext();

}  // namespace Orvax::Graphics
