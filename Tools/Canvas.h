#pragma once
// An RGBA image the build-time tools draw into and write as PNG. Row 0 is the top row of the written file.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <vector>

#include <stb_image_write.h>

namespace OrvaxTools {

struct Rgba {
    std::uint8_t r, g, b, a;
};

inline Rgba Mix(Rgba a, Rgba b, float t)
{
    auto lerp = [t](std::uint8_t x, std::uint8_t y) { return static_cast<std::uint8_t>(x + (y - x) * t); };
    return {lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b), lerp(a.a, b.a)};
}

class Canvas {
public:
    Canvas(int width, int height, Rgba fill = {0, 0, 0, 0})
        : mWidth(width), mHeight(height), mPixels(static_cast<std::size_t>(width) * height, fill)
    {}

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }

    /// Pixels outside the canvas are dropped, so shapes may overhang its edges.
    void Set(int x, int y, Rgba c)
    {
        if (x >= 0 && y >= 0 && x < mWidth && y < mHeight)
            mPixels[static_cast<std::size_t>(y) * mWidth + x] = c;
    }

    Rgba Pixel(int x, int y) const { return mPixels[static_cast<std::size_t>(y) * mWidth + x]; }

    void Rect(int x0, int y0, int w, int h, Rgba c)
    {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                Set(x, y, c);
    }

    void Ellipse(float cx, float cy, float rx, float ry, Rgba c)
    {
        for (int y = 0; y < mHeight; ++y)
            for (int x = 0; x < mWidth; ++x) {
                const float dx = (x + 0.5f - cx) / rx;
                const float dy = (y + 0.5f - cy) / ry;
                if (dx * dx + dy * dy <= 1.0f)
                    Set(x, y, c);
            }
    }

    void VerticalGradient(int y0, int y1, Rgba top, Rgba bottom)
    {
        for (int y = y0; y < y1; ++y)
            Rect(0, y, mWidth, 1, Mix(top, bottom, float(y - y0) / std::max(1, y1 - y0 - 1)));
    }

    /// Copies `image` to (x, y); rotated = turned 90 degrees counter-clockwise, as an atlas stores it.
    void Blit(const Canvas& image, int x, int y, bool rotated)
    {
        for (int iy = 0; iy < image.Height(); ++iy)
            for (int ix = 0; ix < image.Width(); ++ix) {
                if (rotated)
                    Set(x + iy, y + image.Width() - 1 - ix, image.Pixel(ix, iy));
                else
                    Set(x + ix, y + iy, image.Pixel(ix, iy));
            }
    }

    bool Write(const std::filesystem::path& file) const
    {
        return stbi_write_png(file.string().c_str(), mWidth, mHeight, 4, mPixels.data(), mWidth * 4) != 0;
    }

private:
    int mWidth, mHeight;
    std::vector<Rgba> mPixels;
};

}  // namespace OrvaxTools
