/*
 * Sets up a hidden window and its GL state, reads single pixels back and writes small test images.
 * The constructor returns at the first step that fails, which leaves mContext null, and Ok reports
 * that. The destructor frees whatever was created, the context before its window.
 */
#include "Support/TestGLContext.h"

#include <vector>

#include <GL/glew.h>
#include <stb_image_write.h>

namespace OrvaxTest {

GLContext::GLContext(int width, int height) : mHeight(height)
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return;
    // The attributes must be set before the window and context are created, because SDL reads them
    // then.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    mWindow = SDL_CreateWindow("test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (mWindow == nullptr)
        return;
    mContext = SDL_GL_CreateContext(mWindow);
    if (mContext == nullptr)
        return;
    // The flag makes GLEW load entry points that a core profile does not advertise the old way.
    // glewInit can leave a GL error behind, which glGetError clears so that a later check does not
    // see it.
    glewExperimental = GL_TRUE;
    glewInit();
    glGetError();
    glViewport(0, 0, width, height);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    // With GL_LEQUAL a later draw at the same depth still shows.
    glDepthFunc(GL_LEQUAL);
}

GLContext::~GLContext()
{
    if (mContext != nullptr)
        SDL_GL_DeleteContext(mContext);
    if (mWindow != nullptr)
        SDL_DestroyWindow(mWindow);
}

std::array<std::uint8_t, 4> GLContext::PixelAt(int x, int y) const
{
    std::array<std::uint8_t, 4> rgba{};
    glFinish();
    // GL counts rows from the bottom: with a height of 64, y = 0 reads row 63.
    glReadPixels(x, mHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

std::string WriteTwoColourPng(const std::string& path, int width, int height, std::uint32_t top, std::uint32_t bottom)
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height * 4));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // An odd height gives the extra row to the bottom: of 5 rows, 2 are top.
            const std::uint32_t c = y < height / 2 ? top : bottom;
            std::uint8_t* p = &pixels[static_cast<std::size_t>((y * width + x) * 4)];
            p[0] = c >> 24 & 0xFF;
            p[1] = c >> 16 & 0xFF;
            p[2] = c >> 8 & 0xFF;
            p[3] = c & 0xFF;
        }
    stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4);
    return path;
}

}  // namespace OrvaxTest
