/*
 * Takes the back buffer's bytes, overwrites the alpha in place and hands the same memory to the
 * PNG writer.
 */
#include "FrameCapture.h"

#include <vector>

#include <stb_image_write.h>

#include "Orvax.h"

namespace Game {

bool WriteFramePng(const std::string& path)
{
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels = Orvax::Graphics::CoreGraphics::GetInstance().ReadBackBuffer(width, height);
    if (pixels.empty())
        return false;
    // Four bytes a pixel, so alpha sits at 3, 7, 11 and so on.
    for (std::size_t alpha = 3; alpha < pixels.size(); alpha += 4)
        pixels[alpha] = 255;
    return stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4) != 0;
}

}  // namespace Game
