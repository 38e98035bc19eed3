// Draws the sample project's images (sprites, a sprite sheet, flip-book frames, the loading banner)
// and writes them as PNG files into the folder given on the command line.
//   MakeDemoImages <output folder>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <stb_easy_font.h>

#include "Canvas.h"

namespace {

using OrvaxTools::Canvas;
using OrvaxTools::Rgba;

// Text in stb's segment font, scaled up by whole pixels.
void DrawText(Canvas& canvas, int x, int y, const char* text, int scale, Rgba c)
{
    std::vector<char> buffer(64 * 1024);
    const int quads =
        stb_easy_font_print(0, 0, const_cast<char*>(text), nullptr, buffer.data(), static_cast<int>(buffer.size()));
    const float* vertices = reinterpret_cast<const float*>(buffer.data());
    for (int q = 0; q < quads; ++q) {
        const float* v = vertices + q * 4 * 4;  // four vertices of x, y, z, colour
        const int qx0 = static_cast<int>(v[0]), qy0 = static_cast<int>(v[1]);
        const int qx1 = static_cast<int>(v[8]), qy1 = static_cast<int>(v[9]);
        canvas.Rect(x + qx0 * scale, y + qy0 * scale, (qx1 - qx0) * scale, (qy1 - qy0) * scale, c);
    }
}

int TextWidth(const char* text, int scale) { return stb_easy_font_width(const_cast<char*>(text)) * scale; }

constexpr Rgba kSkyTop{70, 130, 220, 255};
constexpr Rgba kSkyLow{190, 225, 250, 255};
constexpr Rgba kGrass{70, 170, 60, 255};
constexpr Rgba kSoil{120, 80, 45, 255};
constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kGold{250, 200, 40, 255};
constexpr Rgba kGoldDark{190, 130, 20, 255};

// Path theme tiles: the inner fill repeats over the terrain, the edge runs along its outline with v = 1
// on the outer side (the lighter top band) and the ink is white so its vertex colour shows as painted.
Canvas DesertInner()
{
    Canvas c(64, 64);
    c.VerticalGradient(0, 64, {200, 150, 90, 255}, {170, 120, 70, 255});
    for (int i = 0; i < 6; ++i)
        c.Ellipse(8 + i * 11, 12 + (i * 23) % 44, 3, 2, {150, 100, 60, 255});
    return c;
}

Canvas DesertEdge(Rgba outer, Rgba inner)
{
    Canvas c(64, 32);
    c.VerticalGradient(0, 32, outer, inner);
    return c;
}

Canvas InkTile()
{
    Canvas c(16, 16);
    c.Rect(0, 0, 16, 16, kWhite);
    return c;
}

Canvas Background()
{
    Canvas c(320, 180);
    c.VerticalGradient(0, 130, kSkyTop, kSkyLow);
    c.Ellipse(260, 35, 18, 18, {255, 240, 150, 255});
    c.Rect(0, 130, 320, 8, kGrass);
    c.VerticalGradient(138, 180, kSoil, {80, 50, 30, 255});
    return c;
}

Canvas Hero()
{
    Canvas c(64, 64);
    c.Ellipse(32, 14, 11, 11, {250, 210, 170, 255});  // head at the top
    c.Rect(26, 11, 3, 3, {30, 30, 30, 255});
    c.Rect(36, 11, 3, 3, {30, 30, 30, 255});
    c.Rect(19, 26, 26, 20, {210, 50, 50, 255});  // shirt
    c.Rect(21, 46, 9, 16, {40, 60, 160, 255});   // legs at the bottom
    c.Rect(34, 46, 9, 16, {40, 60, 160, 255});
    return c;
}

// Eight cells, four per row: a coin turning in its box, the cell number in the corner. The boxes are
// opaque, so the sheet reads as one sign whatever is drawn behind it.
Canvas CoinSheet()
{
    Canvas c(256, 128);
    for (int frame = 0; frame < 8; ++frame) {
        const int cx = (frame % 4) * 64, cy = (frame / 4) * 64;
        const float width = 4.0f + 22.0f * std::fabs(std::cos(frame * 3.14159265f / 8.0f));
        Canvas cell(64, 64, {120, 70, 35, 255});
        cell.Rect(4, 4, 56, 56, {60, 40, 70, 255});
        cell.Ellipse(32, 32, width, 26, kGoldDark);
        cell.Ellipse(32, 32, std::max(2.0f, width - 4.0f), 22, kGold);
        const std::string number = std::to_string(frame);
        DrawText(cell, 6, 6, number.c_str(), 2, kWhite);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                c.Set(cx + x, cy + y, cell.Pixel(x, y));
    }
    return c;
}

Canvas Flame(int frame)
{
    Canvas c(64, 64);
    const float sway = std::sin(frame * 1.5707963f) * 4.0f;
    const float height = 22.0f + 4.0f * (frame % 2);
    c.Ellipse(32 + sway, 44 - height / 3, 16, height, {230, 70, 20, 255});
    c.Ellipse(32 + sway * 0.5f, 48 - height / 4, 10, height * 0.6f, {250, 160, 30, 255});
    c.Ellipse(32, 52, 5, 7, {255, 240, 160, 255});
    c.Rect(18, 56, 28, 5, {90, 60, 40, 255});  // clear of the bottom edge, which filtering wraps to the top
    return c;
}

Canvas Cloud()
{
    Canvas c(128, 64);
    c.Ellipse(40, 38, 28, 18, kWhite);
    c.Ellipse(70, 28, 30, 22, kWhite);
    c.Ellipse(96, 40, 24, 16, kWhite);
    return c;
}

Canvas Tree()
{
    Canvas c(64, 128);
    c.Rect(26, 70, 12, 55, {110, 70, 40, 255});  // clear of the bottom edge, which filtering wraps to the top
    c.Ellipse(32, 44, 28, 40, {40, 130, 50, 255});
    c.Ellipse(24, 36, 10, 12, {70, 170, 70, 255});
    return c;
}

// The whole loading screen: a dark backdrop, the word and an empty bar.
Canvas LoadingScreen()
{
    Canvas c(480, 270);
    c.VerticalGradient(0, 270, {30, 36, 64, 255}, {10, 12, 22, 255});
    const char* text = "LOADING";
    DrawText(c, (480 - TextWidth(text, 6)) / 2, 100, text, 6, kWhite);
    c.Rect(120, 170, 240, 10, {80, 90, 130, 255});
    c.Rect(122, 172, 236, 6, {20, 24, 40, 255});
    return c;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    struct Image {
        const char* name;
        Canvas canvas;
    };
    std::vector<Image> images = {
        {"Background.png", Background()}, {"Hero.png", Hero()}, {"CoinSheet.png", CoinSheet()},
        {"Cloud.png", Cloud()},           {"Tree.png", Tree()}, {"Loading.png", LoadingScreen()},
    };
    for (int frame = 0; frame < 4; ++frame)
        images.push_back({nullptr, Flame(frame)});
    images.push_back({"Tiles/Desert1/Inner.png", DesertInner()});
    images.push_back({"Tiles/Desert1/Floor.png", DesertEdge({230, 190, 110, 255}, {170, 120, 60, 255})});
    images.push_back({"Tiles/Desert1/Ceiling.png", DesertEdge({150, 100, 50, 255}, {90, 60, 30, 255})});
    images.push_back({"Tiles/Ink.png", InkTile()});
    std::filesystem::create_directories(folder / "Tiles" / "Desert1");
    int flame = 0;
    for (const Image& image : images) {
        const std::string name = image.name ? image.name : "Flame" + std::to_string(flame++) + ".png";
        if (!image.canvas.Write(folder / name)) {
            std::fprintf(stderr, "cannot write %s\n", (folder / name).string().c_str());
            return 1;
        }
    }
    return 0;
}
