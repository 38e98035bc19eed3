#pragma once
// The OpenGL context on the engine window: created, made current, swapped and destroyed here, so the
// graphics core keeps only GL state. One context, current on the main thread.
struct SDL_Window;

namespace Orvax::Platform {

namespace Window {
class Window;
}

class GLContext {
public:
    GLContext() = default;
    GLContext(const GLContext&) = delete;
    GLContext& operator=(const GLContext&) = delete;
    ~GLContext() = default;

    /// Creates a major.minor core, forward-compatible context on the window and makes it current. False
    /// (LastError tells why) when the window has no native handle or the driver refuses.
    bool Create(const Window::Window& window, int major, int minor);
    /// Makes no context current and deletes the context if there is one.
    void Destroy();
    bool Exists() const { return mContext != nullptr; }

    /// Swaps the window's buffers; nothing without a context.
    void SwapBuffers();
    /// 1 waits for the vertical blank at each swap, 0 does not.
    void SetSwapInterval(int interval);
    /// Size of the window's drawable in pixels (0 x 0 without a context).
    void GetDrawableSize(int& width, int& height) const;

private:
    SDL_Window* mWindow = nullptr;
    void* mContext = nullptr;
};

}  // namespace Orvax::Platform
