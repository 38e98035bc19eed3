// Draws the sample game's own images (the sky, a spinning coin sheet, the goal post closed and open, the
// pickup spark and the skin gem)
// and writes them as PNG files into the folder given on the command line.
//   MakeGameImages <output folder>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <stb_image_write.h>

namespace {

struct Colour {
    std::uint8_t r, g, b, a;
};

// Every image is a function of the pixel centre in 0..1 (y down), sampled once per pixel.
using Shader = std::function<Colour(float x, float y)>;

bool Write(const std::filesystem::path& folder, const char* name, int width, int height, const Shader& shade)
{
    std::vector<Colour> pixels(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[static_cast<std::size_t>(y) * width + x] = shade((x + 0.5f) / width, (y + 0.5f) / height);
    const std::string path = (folder / name).string();
    if (stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4) == 0) {
        std::fprintf(stderr, "MakeGameImages: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

constexpr Colour kClear{0, 0, 0, 0};

// A pole on the left with a pennant; the pennant's colour tells closed from open.
Shader GoalPost(Colour pennant)
{
    return [pennant](float x, float y) {
        if (x > 0.18f && x < 0.26f && y > 0.04f)
            return Colour{90, 70, 60, 255};
        if (y > 0.92f && x > 0.08f && x < 0.36f)
            return Colour{70, 60, 50, 255};  // the foot
        const float tip = 0.26f + 0.62f * (1.0f - std::fabs(y - 0.25f) / 0.2f);
        if (y > 0.05f && y < 0.45f && x >= 0.26f && x < tip)
            return pennant;
        return kClear;
    };
}

Colour Spark(float x, float y)
{
    const float d = std::hypot(x - 0.5f, y - 0.5f) * 2.0f;
    const float glow = d < 1.0f ? (1.0f - d) * (1.0f - d) : 0.0f;
    return {255, 240, 160, static_cast<std::uint8_t>(255.0f * glow)};
}

// Light blue at the top to pale at the horizon, nothing else: the terrain draws the ground.
Colour Sky(float, float y)
{
    const auto mix = [y](int top, int bottom) { return static_cast<std::uint8_t>(top + (bottom - top) * y); };
    return {mix(70, 190), mix(130, 225), mix(220, 250), 255};
}

// Eight frames (four columns, two rows) of a coin turning about its upright axis.
Colour CoinSheet(float x, float y)
{
    const int column = static_cast<int>(x * 4.0f);
    const int row = static_cast<int>(y * 2.0f);
    const float u = x * 4.0f - column - 0.5f;
    const float v = y * 2.0f - row - 0.5f;
    const float turn = (row * 4 + column) / 8.0f * 3.14159265f;
    const float half = 0.06f + 0.36f * std::fabs(std::cos(turn));
    const float e = (u / half) * (u / half) + (v / 0.42f) * (v / 0.42f);
    if (e > 1.0f)
        return kClear;
    if (e > 0.6f)
        return {200, 140, 20, 255};  // the rim
    return u < -0.3f * half ? Colour{255, 240, 150, 255} : Colour{245, 195, 40, 255};
}

Colour Gem(float x, float y)
{
    const float d = std::fabs(x - 0.5f) + std::fabs(y - 0.5f);
    if (d > 0.45f)
        return kClear;
    const bool facet = x < 0.5f && y < 0.5f;
    return facet ? Colour{255, 140, 150, 255} : Colour{215, 40, 60, 255};
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: MakeGameImages <output folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const bool ok = Write(folder, "Sky.png", 8, 256, Sky) && Write(folder, "CoinSpin.png", 256, 128, CoinSheet) &&
                    Write(folder, "Goal.png", 128, 128, GoalPost({150, 150, 160, 255})) &&
                    Write(folder, "GoalOpen.png", 128, 128, GoalPost({60, 200, 90, 255})) &&
                    Write(folder, "Spark.png", 32, 32, Spark) && Write(folder, "Gem.png", 64, 64, Gem);
    return ok ? 0 : 1;
}
