#pragma once
// The engine's single window (SDL, with an OpenGL-capable surface), its message pump, size, position and
// full screen. The main loop runs while the window exists; a close request ends it after that frame.
// Main thread only.
#include <functional>

#include <glm/vec2.hpp>

struct SDL_Window;
union SDL_Event;

namespace Orvax::Platform::Window {

class Window {
public:
    static Window& GetInstance();

    /// Starts the video system and opens the window "Orvax Engine" at (10, 10), then sizes it to
    /// 600 x 400. On failure: a message box, Exists() false, answers false. Never touches process priority.
    bool Initialize();

    /// Drains pending events without waiting: each goes first to the GUI back-end (when one is running),
    /// then to the listeners; a close request makes Exists() false, a resize updates GetDimensions().
    void Update();
    /// The loop ends after the current frame.
    void Close() { mExists = false; }
    bool Exists() const { return mExists; }

    SDL_Window* GetHandle() const { return mHandle; }

    /// The last title set (the caller keeps the text); none before the first SetTitle.
    const char* GetTitle() const { return mTitle; }
    void SetTitle(const char* title);

    glm::vec2 GetPosition() const { return mPosition; }
    /// Stores the position (used when leaving full screen) and moves the window there.
    void SetPosition(const glm::vec2& position);

    /// Client-area size in pixels.
    glm::vec2 GetDimensions() const { return mDimensions; }
    /// Sets the client-area size without moving the window.
    void SetSize(const glm::vec2& size);

    bool GetFullscreen() const { return mFullscreen; }
    /// Borderless over the whole monitor the window is on, or back to the stored position and the
    /// client size the window had before. No effect when already in that mode.
    void SetFullscreen(bool on);

    /// Usable rectangle (without panels) of the monitor the window is on.
    void GetCurrentMonitorSize(int& left, int& top, int& right, int& bottom) const;

    /// The open-file dialog (see Platform/FileDialog.h); the callback gets the chosen path.
    /// Cancelling is silent; no dialog program shows "Could not open Resource".
    void ShowWindowsFileExpolrer(const char* title, const char* filter, const char* initialDirectory,
                                 const std::function<void(const char*)>& callback);

    /// Every event Update drains is also handed to each listener, in order of registration (input).
    void AddEventListener(std::function<void(const SDL_Event&)> listener);

private:
    Window() = default;
    void HandleEvent(const SDL_Event& event);
    int DisplayIndex() const;

    SDL_Window* mHandle = nullptr;
    const char* mClassName = "Orvax Engine";
    glm::vec2 mPosition{0.0f};
    const char* mTitle = nullptr;
    bool mFullscreen = false;
    bool mExists = true;
    glm::vec2 mDimensions{0.0f};
    glm::vec2 mWindowedDimensions{0.0f};
};

}  // namespace Orvax::Platform::Window
