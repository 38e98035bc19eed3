/*
 * Wraps one SDL OpenGL context and the window it draws to. Create replaces an existing context,
 * and the swap and size calls do nothing useful until it succeeds. The window is borrowed, and the
 * destructor releases nothing, so the owner calls Destroy while the window still exists.
 */
#include "Platform/GLContext.h"

#include <SDL.h>

#include "Platform/Window.h"

namespace Orvax::Platform {

bool GLContext::Create(const Window::Window& window, int major, int minor)
{
    Destroy();
    mWindow = window.GetHandle();
    if (mWindow == nullptr) {
        SDL_SetError("the window is not open");
        return false;
    }
    // SDL reads these attributes when it creates a context, so they must be set before the call
    // below.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    mContext = SDL_GL_CreateContext(mWindow);
    if (mContext == nullptr)
        return false;
    SDL_GL_MakeCurrent(mWindow, mContext);
    return true;
}

void GLContext::Destroy()
{
    // The context is released from the thread before it is deleted.
    if (mWindow != nullptr)
        SDL_GL_MakeCurrent(mWindow, nullptr);
    if (mContext != nullptr)
        SDL_GL_DeleteContext(mContext);
    mContext = nullptr;
}

void GLContext::SwapBuffers()
{
    if (mContext != nullptr)
        SDL_GL_SwapWindow(mWindow);
}

void GLContext::SetSwapInterval(int interval)
{
    if (mContext != nullptr)
        SDL_GL_SetSwapInterval(interval);
}

void GLContext::GetDrawableSize(int& width, int& height) const
{
    width = height = 0;
    if (mContext != nullptr)
        SDL_GL_GetDrawableSize(mWindow, &width, &height);
}

}  // namespace Orvax::Platform
