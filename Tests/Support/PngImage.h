#pragma once
// A PNG read whole as 8-bit RGBA, for tests that check frames the engine wrote. Empty when the file does not
// decode.
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include <stb_image.h>

namespace OrvaxTest {

struct PngImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;

    std::array<int, 3> At(int x, int y) const
    {
        const unsigned char* p = &rgba[(std::size_t(y) * width + x) * 4];
        return {p[0], p[1], p[2]};
    }

    /// Pixels for which the test holds.
    template <typename Test>
    int CountPixels(Test test) const
    {
        int n = 0;
        for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
            n += test(int(rgba[i]), int(rgba[i + 1]), int(rgba[i + 2])) ? 1 : 0;
        return n;
    }
};

inline PngImage LoadPng(const std::string& path)
{
    PngImage image;
    int channels = 0;
    unsigned char* pixels = stbi_load(path.c_str(), &image.width, &image.height, &channels, 4);
    if (pixels != nullptr) {
        image.rgba.assign(pixels, pixels + std::size_t(image.width) * image.height * 4);
        stbi_image_free(pixels);
    }
    return image;
}

}  // namespace OrvaxTest
