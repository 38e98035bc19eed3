#pragma once
// A hidden SDL window with a GL 3.3 core context for graphics tests, plus pixel read-back.
#include <array>
#include <cstdint>
#include <string>

#include <SDL.h>

namespace OrvaxTest {

class GLContext {
public:
    GLContext(int width = 64, int height = 64);
    ~GLContext();
    bool Ok() const { return mContext != nullptr; }
    /// RGBA of the framebuffer pixel at (x, y), y counted from the top of the window.
    std::array<std::uint8_t, 4> PixelAt(int x, int y) const;

private:
    SDL_Window* mWindow = nullptr;
    SDL_GLContext mContext = nullptr;
    int mHeight;
};

/// Writes an RGBA PNG whose top half is `top` and bottom half `bottom` (0xRRGGBBAA).
std::string WriteTwoColourPng(const std::string& path, int width, int height, std::uint32_t top, std::uint32_t bottom);

}  // namespace OrvaxTest
