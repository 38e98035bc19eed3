/*
 * Opens the engine's SDL window, keeps a local record of its size, position and mode, and hands
 * out the events SDL delivers. Initialize has to run first to create the handle; before that,
 * setting the title, position or size only stores the value. Update drains the queue through
 * HandleEvent, which feeds the GUI, then adjusts the window's own state, then calls the listeners,
 * so a listener already sees the new size or the cleared exists flag. The listener list sits
 * outside the class and is shared by registration and dispatch.
 */
#include "Platform/Window.h"

#include <vector>

#include <SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "Core/Foundation/ConsoleD.h"
#include "Platform/FileDialog.h"
#include "Platform/MessageBox.h"

namespace Orvax::Platform::Window {

namespace {

std::vector<std::function<void(const SDL_Event&)>>& Listeners()
{
    static std::vector<std::function<void(const SDL_Event&)>> listeners;
    return listeners;
}

/// The GUI's SDL back-end, when it is running, sees every event first. Events it reads still reach the
/// engine: the SDL back-end claims nearly all input, and the engine's input state must not go stale.
void OfferToGui(const SDL_Event& event)
{
    // BackendPlatformUserData stays null until a platform back-end is initialised, so a context
    // alone is not enough. The context test comes first because GetIO needs one.
    if (ImGui::GetCurrentContext() != nullptr && ImGui::GetIO().BackendPlatformUserData != nullptr)
        ImGui_ImplSDL2_ProcessEvent(&event);
}

void RequestFramebufferFormat()
{
    // The context itself (version, profile) is requested by GLContext; the surface format must
    // be fixed before the window exists.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // SDL takes these sizes as minimums, so the surface may have more bits than asked for.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

}  // namespace

Window& Window::GetInstance()
{
    static Window instance;
    return instance;
}

bool Window::Initialize()
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Console::ConsoleD::GetInstance().Log("The video system could not start: %s", SDL_GetError());
        ShowMessageBox("Call to RegisterClassEx failed!", "");
        mExists = false;
        return false;
    }
    RequestFramebufferFormat();
    mHandle =
        SDL_CreateWindow(mClassName, 10, 10, 1792, 1008, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (mHandle == nullptr) {
        Console::ConsoleD::GetInstance().Log("The window could not be created: %s", SDL_GetError());
        ShowMessageBox("Call to CreateWindow failed!", "Windows Desktop Guided Tour");
        mExists = false;
        return false;
    }
    mExists = true;
    // Goes through SetSize so that mDimensions and the real window leave the creation size of 1792
    // x 1008 together.
    SetSize({600.0f, 400.0f});
    return true;
}

void Window::Update()
{
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0)
        HandleEvent(event);
}

void Window::HandleEvent(const SDL_Event& event)
{
    OfferToGui(event);
    if (event.type == SDL_QUIT)
        mExists = false;
    // Another window of the same process must not resize or close this one; its events still go on
    // to the listeners.
    if (event.type == SDL_WINDOWEVENT && (mHandle == nullptr || event.window.windowID == SDL_GetWindowID(mHandle))) {
        if (event.window.event == SDL_WINDOWEVENT_CLOSE)
            mExists = false;
        else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_RESIZED)
            mDimensions = {float(event.window.data1), float(event.window.data2)};
    }
    // A listener must not register another one from here: push_back can move the vector's storage
    // under this loop.
    for (const auto& listener : Listeners())
        listener(event);
}

void Window::SetTitle(const char* title)
{
    mTitle = title;
    if (mHandle != nullptr)
        SDL_SetWindowTitle(mHandle, title != nullptr ? title : "");
}

void Window::SetPosition(const glm::vec2& position)
{
    mPosition = position;
    if (mHandle != nullptr)
        SDL_SetWindowPosition(mHandle, int(position.x), int(position.y));
}

void Window::SetSize(const glm::vec2& size)
{
    mDimensions = size;
    if (mHandle != nullptr)
        SDL_SetWindowSize(mHandle, int(size.x), int(size.y));
}

int Window::DisplayIndex() const
{
    // SDL answers a negative index on failure; display 0 is then used, as it is without a window.
    int index = mHandle != nullptr ? SDL_GetWindowDisplayIndex(mHandle) : 0;
    return index < 0 ? 0 : index;
}

void Window::SetFullscreen(bool on)
{
    if (on == mFullscreen || mHandle == nullptr)
        return;
    mFullscreen = on;
    if (on) {
        // Saved before mDimensions takes the monitor's size, because leaving full screen restores
        // from it.
        mWindowedDimensions = mDimensions;
        // Starts as the current size at (0, 0), which remains in use if SDL cannot give the
        // bounds.
        SDL_Rect monitor{0, 0, int(mDimensions.x), int(mDimensions.y)};
        SDL_GetDisplayBounds(DisplayIndex(), &monitor);
        SDL_SetWindowBordered(mHandle, SDL_FALSE);
        SDL_SetWindowPosition(mHandle, monitor.x, monitor.y);
        SDL_SetWindowSize(mHandle, monitor.w, monitor.h);
        mDimensions = {float(monitor.w), float(monitor.h)};
    } else {
        SDL_SetWindowBordered(mHandle, SDL_TRUE);
        SDL_SetWindowPosition(mHandle, int(mPosition.x), int(mPosition.y));
        SetSize(mWindowedDimensions);
    }
    SDL_ShowWindow(mHandle);
}

void Window::GetCurrentMonitorSize(int& left, int& top, int& right, int& bottom) const
{
    SDL_Rect area{0, 0, 0, 0};
    SDL_GetDisplayUsableBounds(DisplayIndex(), &area);
    left = area.x;
    top = area.y;
    // Right and bottom are the edges just past the area: x = 100 with w = 800 gives right = 900.
    right = area.x + area.w;
    bottom = area.y + area.h;
}

void Window::ShowWindowsFileExpolrer(const char* title, const char* filter, const char* initialDirectory,
                                     const std::function<void(const char*)>& callback)
{
    FileDialogRequest request{FileDialogKind::Open, title != nullptr ? title : "", ParseFileFilter(filter),
                              initialDirectory != nullptr ? initialDirectory : ""};
    ShowFileDialog(request, callback);
}

void Window::AddEventListener(std::function<void(const SDL_Event&)> listener)
{
    Listeners().push_back(std::move(listener));
}

}  // namespace Orvax::Platform::Window
