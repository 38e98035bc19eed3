// What a path draws, read back from the window: inner texture, edge band, flipped ceiling band and ink.
#include <filesystem>

#include <gtest/gtest.h>

#include "Assets/ResourceManager.h"
#include "Path/InkMesh.h"
#include "Path/PathTerrain.h"
#include "Support/PipelineFixture.h"
#include "Support/TestGLContext.h"

using namespace Orvax;
using namespace Orvax::Path;
using OrvaxTest::ExpectColour;

namespace {

constexpr std::uint32_t kInner = 0xFF0000;
constexpr std::uint32_t kFloorTop = 0x00FF00, kFloorBottom = 0x0000FF;
constexpr std::uint32_t kCeilingTop = 0xFFFF00, kCeilingBottom = 0xFF00FF;

std::uint32_t Opaque(std::uint32_t rgb) { return rgb << 8 | 0xFF; }

// Half the ink colour over what lies under it (the ink is drawn at half alpha on a white tile).
std::uint32_t InkOver(const Graphics::Color& ink, std::uint32_t under)
{
    std::uint32_t rgb = 0;
    const float channels[3] = {ink.GetRed(), ink.GetGreen(), ink.GetBlue()};
    for (int c = 0; c < 3; ++c) {
        const float below = static_cast<float>(under >> (16 - 8 * c) & 0xFF);
        const float mixed = channels[c] * 255.0f * ink.GetAlpha() + below * (1.0f - ink.GetAlpha());
        rgb |= static_cast<std::uint32_t>(mixed + 0.5f) << (16 - 8 * c);
    }
    return rgb;
}

// The theme's tiles in a content folder of the test's own: one colour inside, two-colour edge tiles whose
// halves tell the band's inner side from its outer side.
class PathRendering : public OrvaxTest::PipelineTest {
protected:
    void SetUp() override
    {
        PipelineTest::SetUp();
        const std::filesystem::path content = TempFile("Content");
        std::filesystem::create_directories(content / "Textures" / "Tiles" / "Desert1");
        const auto tile = [&](const char* name, std::uint32_t top, std::uint32_t bottom) {
            OrvaxTest::WriteTwoColourPng((content / "Textures" / "Tiles" / name).string(), 8, 8, Opaque(top),
                                         Opaque(bottom));
        };
        tile("Desert1/Inner.png", kInner, kInner);
        tile("Desert1/Floor.png", kFloorTop, kFloorBottom);
        tile("Desert1/Ceiling.png", kCeilingTop, kCeilingBottom);
        tile("Ink.png", 0xFFFFFF, 0xFFFFFF);
        ResourceManager::GetInstance().SetProjectPath(content.string().c_str());
        AddCamera(mSpace);
    }
};

}  // namespace

TEST_F(PathRendering, InnerEdgeCeilingAndInkShowWhereTheyBelong)
{
    // Counter-clockwise square: the bottom side faces down (a ceiling), the top side up (a floor).
    PathComponent* pc = PathTest::AddPath(mSpace, {{-150, -150, 0}, {150, -150, 0}, {150, 150, 0}, {-150, 150, 0}});
    ASSERT_EQ(pc->path.segments[0].type, Ceil);
    ASSERT_EQ(pc->path.segments[2].type, Floor);
    pc->debugRender = false;
    // Along the top side, which runs from x 150 (distance 600) to x -150 (distance 900).
    pc->Organize({650, 700}, 0);
    pc->Organize({800, 850}, 1);
    RenderFrame();

    ExpectColour(PixelAtWorld(0, 0), kInner, "inside the outline");
    ExpectColour(PixelAtWorld(0, 300), 0x000000, "outside the band");
    // Mid-side the band runs from 50 / sqrt 2 inside to 20 / sqrt 2 outside (its corners follow the
    // diagonal point normals); v is 0 on the inner side and 1 on the outer side.
    ExpectColour(PixelAtWorld(0, 155), kFloorTop, "floor band, outer side");
    ExpectColour(PixelAtWorld(0, 125), kFloorBottom, "floor band, inner side");
    ExpectColour(PixelAtWorld(0, -155), kCeilingBottom, "ceiling band, outer side (flipped)");
    ExpectColour(PixelAtWorld(0, -125), kCeilingTop, "ceiling band, inner side (flipped)");
    ExpectColour(PixelAtWorld(155, 0), kFloorTop, "wall band uses the floor tile");

    ExpectColour(PixelAtWorld(75, 155), InkOver(InkColor(0), kFloorTop), "ink of kind 0 over the band");
    ExpectColour(PixelAtWorld(-75, 155), InkOver(InkColor(1), kFloorTop), "ink of kind 1 over the band");
    ExpectColour(PixelAtWorld(-75, 125), InkOver(InkColor(1), kFloorBottom), "ink across the band");
    ExpectColour(PixelAtWorld(-120, 155), kFloorTop, "past the ink");

    pc->showEdgeMesh = false;
    RenderFrame();
    ExpectColour(PixelAtWorld(0, 125), kInner, "without the band the inner texture shows");
    ExpectColour(PixelAtWorld(75, 155), 0x000000, "the ink goes with the band");
}
