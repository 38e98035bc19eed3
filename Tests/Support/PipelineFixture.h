#pragma once
// The engine's own window, context and pipeline for rendering tests, with a camera that maps one world unit
// to one window pixel (origin at the window centre) and helpers to spawn sprites and read pixels.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/vec3.hpp>

#include "Support/TempFolder.h"

namespace Orvax {
class GameObject;
class Space;
namespace Graphics {
class Camera;
class RenderComp;
}  // namespace Graphics
}  // namespace Orvax

namespace OrvaxTest {

class PipelineTest : public ::testing::Test {
public:
    static constexpr int kWidth = 1792;
    static constexpr int kHeight = 1008;

protected:
    void SetUp() override;
    /// Clears the level, so that what the test built is freed (the leak checker would report it).
    void TearDown() override;

    /// A camera object in `space` (zoom 112: 1792 x 1008 world units), made the world camera if asked.
    Orvax::Graphics::Camera* AddCamera(Orvax::Space* space, bool worldCamera = true);
    /// A sprite of the image at `path` (a project path) at `position` scaled to `size` world units.
    Orvax::Graphics::RenderComp* AddSprite(Orvax::Space* space, const std::string& path, const glm::vec3& position,
                                           const glm::vec3& size);
    /// Renders one frame and reads the window pixel (x, y), y counted from the top.
    void RenderFrame();
    std::array<std::uint8_t, 4> Pixel(int x, int y) const;
    /// Every pixel of the window's back buffer as RGBA, bottom row first.
    std::vector<std::uint8_t> ReadFrame() const;
    /// The window pixel showing world point (x, y).
    std::array<std::uint8_t, 4> PixelAtWorld(float x, float y) const;
    /// Whether any line of the log contains `text`.
    bool LogMentions(const std::string& text) const;
    std::string TempFile(const std::string& name) const { return mFolder.File(name); }

    Orvax::Space* mSpace = nullptr;

private:
    TempFolder mFolder{"pipeline"};
};

/// Gives the window the test size and waits until the GL drawable has it.
void SettleWindowSize();

/// Expects an opaque pixel of the given colour (0xRRGGBB), allowing a small tolerance.
void ExpectColour(const std::array<std::uint8_t, 4>& pixel, std::uint32_t rgb, const char* where);

}  // namespace OrvaxTest
