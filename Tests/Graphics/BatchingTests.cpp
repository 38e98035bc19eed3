// Draw ordering, batched sprite runs and the debug-line batch, pixels read back.
#include <memory>
#include <random>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "Graphics/DebugLines.h"
#include "Graphics/DrawBatches.h"
#include "Graphics/Model.h"
#include "Graphics/ShaderProgram.h"
#include "Graphics/SpriteBatch.h"
#include "Graphics/Texture.h"
#include "Support/TestGLContext.h"

using namespace Orvax::Graphics;

namespace {

// Reads the colour buffer back at four bytes a pixel, bottom row first as glReadPixels gives it.
// Each row is then a multiple of four bytes long, so GL's default pack alignment adds no padding
// and the vector's size is exact.
std::vector<std::uint8_t> ReadFrame(int width, int height)
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height * 4));
    glFinish();
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// Both passes of a pixel comparison must start from this same background. In bytes it is about 26
// red and 51 green, which the later checks for red under 100 and green equal to 255 rely on.
void ClearFrame()
{
    glClearColor(0.1f, 0.2f, 0.3f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

}  // namespace

TEST(DrawBatches, RunInDepthProgramTextureComponentThenSubmissionOrder)
{
    // These addresses point to no objects and serve only as sort keys, so Submit and RunningOrder
    // must compare them without ever following them.
    auto* p = reinterpret_cast<ShaderProgram*>(0x1000);
    auto* t = reinterpret_cast<Texture*>(0x2000);
    auto* c = reinterpret_cast<Orvax::Component*>(0x3000);
    auto* c1 = reinterpret_cast<Orvax::Component*>(0x3008);
    DrawBatches batches;
    batches.Submit(1.0f, p, t, c, nullptr);      // 0
    batches.Submit(0.0f, p + 1, t, c, nullptr);  // 1
    batches.Submit(0.0f, p, t + 1, c, nullptr);  // 2
    batches.Submit(0.0f, p, t, c1, nullptr);     // 3
    batches.Submit(0.0f, p, t, c, nullptr);      // 4
    batches.Submit(0.0f, p, t, c1, nullptr);     // 5
    batches.Submit(NAN, p, t, c, nullptr);       // 6
    // NaN depth runs first (6). At depth 0 the lower program and texture lead: 4 has the lower
    // component, then 3 and 5 share one and keep submission order. The higher texture (2) follows,
    // then the higher program (1), and depth 1 (0) comes last.
    const std::vector<std::uint32_t> expected{6, 4, 3, 5, 2, 1, 0};
    EXPECT_EQ(batches.RunningOrder(), expected);

    // The next frame submits the same draws: the kept order serves. Then one draw moves to another depth.
    batches.Clear();
    const float depths[] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, NAN};
    for (int i = 0; i < 7; ++i)
        batches.Submit(depths[i], i == 1 ? p + 1 : p, i == 2 ? t + 1 : t, i == 3 || i == 5 ? c1 : c, nullptr);
    EXPECT_EQ(batches.RunningOrder(), expected);
    batches.Clear();
    for (int i = 0; i < 7; ++i)
        batches.Submit(i == 4 ? 2.0f : depths[i], i == 1 ? p + 1 : p, i == 2 ? t + 1 : t, i == 3 || i == 5 ? c1 : c,
                       nullptr);
    // Only draw 4 moved, from depth 0 to depth 2, so it now runs after draw 0 at depth 1 and the
    // rest keep their order. An order kept from the frame before would still have it second.
    EXPECT_EQ(batches.RunningOrder(), (std::vector<std::uint32_t>{6, 3, 5, 2, 1, 0, 4}));
}

// Plain sprites and sprite-sheet cells, turned, scaled and overlapping, drawn one by one with the sprite
// program and then as one batch of streamed quads: every pixel must agree.
TEST(SpriteBatch, OneBatchedDrawGivesTheSamePixelsAsOneDrawPerSprite)
{
    constexpr int kSize = 128;
    // Locals are destroyed in reverse order, so declaring the context first keeps it alive until
    // the programs, texture and quad made below are gone.
    OrvaxTest::GLContext context(kSize, kSize);
    ASSERT_TRUE(context.Ok());
    std::unique_ptr<ShaderProgram> single(ShaderProgram::LoadFromFile("Content\\Shaders\\TextureMap.shader"));
    std::unique_ptr<ShaderProgram> batched(ShaderProgram::LoadFromFile("Content\\Shaders\\SpriteBatch.shader"));
    ASSERT_TRUE(single && single->IsLinked() && batched && batched->IsLinked());
    std::vector<unsigned char> pixels(4 * 4 * 4);
    // Alpha is 0 for every third texel and 200 for the others, so clear and half-clear texels are
    // both compared. Colour bytes wrap at 256: i = 8 gives 296, stored as 40.
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<unsigned char>(i % 4 == 3 ? (i % 3 ? 200 : 0) : i * 37);
    Texture texture(4, 4, pixels);
    std::unique_ptr<Model> quad(Model::CreateUnitQuad());

    // One world unit covers one pixel. The sprites lie at z = 0, and the shift by -10 puts them
    // between the near plane at 0.1 and the far one at 1000.
    const glm::mat4 viewProj = glm::ortho(0.0f, float(kSize), 0.0f, float(kSize), 0.1f, 1000.0f) *
                               glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, -10));
    std::mt19937 random(7);
    std::uniform_real_distribution<float> where(0.0f, float(kSize)), turn(0.0f, 6.28f), size(4.0f, 30.0f);
    struct Sprite {
        glm::mat4 model;
        glm::mat4 cell;
        bool sheet;
    };
    // The random sprites are made once and kept, since both passes must draw the same list in the
    // same order for overlapping pixels to agree.
    std::vector<Sprite> sprites;
    for (int i = 0; i < 200; ++i) {
        const glm::mat4 model = glm::scale(
            glm::rotate(glm::translate(glm::mat4(1.0f), {where(random), where(random), 0}), turn(random), {0, 0, 1}),
            {size(random), size(random), 1});
        // Every third one shows one cell of a 3 x 2 sheet, as a sprite sheet does.
        const float column = float(i % 3), row = float(i % 2);
        // Takes the unit square to one cell, scaling before moving: for i = 3, column 0 and row 1
        // give 0 to 1/3 across and 1/2 to 1 along the other axis.
        const glm::mat4 cell = glm::scale(glm::translate(glm::mat4(1.0f), {column / 3.0f, row / 2.0f, 0.0f}),
                                          {1.0f / 3.0f, 1.0f / 2.0f, 1.0f});
        sprites.push_back({model, cell, i % 3 == 0});
    }

    ClearFrame();
    single->Bind();
    single->SetShaderUniform("mtxViewProj", viewProj);
    single->SetShaderUniform("ts_diffuse", 0);
    texture.Bind();
    for (const Sprite& sprite : sprites) {
        // A uniform keeps its value between draws, so a plain sprite has to put the identity back
        // after a sheet cell.
        single->SetShaderUniform("mtxTexture", sprite.sheet ? sprite.cell : glm::mat4(1.0f));
        single->SetShaderUniform("mtxModel", sprite.model);
        quad->Draw();
    }
    const auto oneByOne = ReadFrame(kSize, kSize);

    ClearFrame();
    glDisable(GL_DEPTH_TEST);  // batched sprites run in depth order without it
    SpriteBatch batch(batched.get(), quad.get());
    ASSERT_TRUE(batch.Usable());
    texture.Bind();
    // Map is told the full count before any Write, and Unmap comes before Flush because GL does
    // not draw from a buffer left mapped in the ordinary way. Queue is then called once for each
    // sprite written. A null cell must give the same pixels as the identity matrix did above.
    batch.Map(sprites.size());
    for (const Sprite& sprite : sprites)
        batch.Write(sprite.model, sprite.sheet ? &sprite.cell : nullptr);
    batch.Unmap();
    for (std::size_t i = 0; i < sprites.size(); ++i)
        batch.Queue();
    // The program passed here is the one expected to be current afterwards, which the query of
    // GL_CURRENT_PROGRAM below confirms.
    batch.Flush(viewProj, single.get());
    EXPECT_EQ(batch.Pending(), 0u);
    EXPECT_EQ(batch.GetDrawCalls(), 1u);
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(static_cast<GLuint>(current), single->GetOpenGLHandle());
    const auto batchedFrame = ReadFrame(kSize, kSize);
    glEnable(GL_DEPTH_TEST);

    std::size_t differing = 0;
    // Steps a whole pixel at a time, so a pixel counts once however many of its channels differ.
    // There is no tolerance.
    for (std::size_t i = 0; i < oneByOne.size(); i += 4)
        differing +=
            !std::equal(oneByOne.begin() + long(i), oneByOne.begin() + long(i) + 4, batchedFrame.begin() + long(i));
    EXPECT_EQ(differing, 0u) << "pixels that differ";
}

// A run longer than one draw's 16-bit indices reach goes out in several draws, each from its own corners.
TEST(SpriteBatch, ALongRunReachesItsLastSprite)
{
    constexpr int kSize = 64;
    OrvaxTest::GLContext context(kSize, kSize);
    ASSERT_TRUE(context.Ok());
    std::unique_ptr<ShaderProgram> batched(ShaderProgram::LoadFromFile("Content\\Shaders\\SpriteBatch.shader"));
    std::unique_ptr<Model> quad(Model::CreateUnitQuad());
    SpriteBatch batch(batched.get(), quad.get());
    ASSERT_TRUE(batch.Usable());
    Texture white(1, 1, {255, 255, 255, 255});
    // Sixteen bits number 65,536 corners, and at four a sprite that is 16,384 sprites a draw.
    // 40,000 therefore splits into 16,384 + 16,384 + 7,232.
    constexpr std::size_t kSprites = 40000;  // three draws of at most 16,384
    ClearFrame();
    glDisable(GL_DEPTH_TEST);
    white.Bind();
    batch.Map(kSprites);
    for (std::size_t i = 0; i + 1 < kSprites; ++i)  // all but the last on the left edge, clipped away
        batch.Write(glm::translate(glm::mat4(1.0f), {-10.0f, 0.0f, 0.0f}), nullptr);
    // Flush gets an identity matrix, so these are clip coordinates: (0.5, 0.5) is pixel (48, 16)
    // counted from the top left, the one probed below.
    batch.Write(glm::scale(glm::translate(glm::mat4(1.0f), {0.5f, 0.5f, 0.0f}), {0.5f, 0.5f, 1.0f}), nullptr);
    batch.Unmap();
    for (std::size_t i = 0; i < kSprites; ++i)
        batch.Queue();
    batch.Flush(glm::mat4(1.0f), nullptr);
    glFinish();
    EXPECT_EQ(batch.GetDrawCalls(), 3u);
    EXPECT_EQ(batch.GetSpritesDrawn(), kSprites);
    EXPECT_EQ(context.PixelAt(kSize * 3 / 4, kSize / 4)[0], 255) << "the last sprite, in the third draw";
    EXPECT_LT(context.PixelAt(kSize / 4, kSize * 3 / 4)[0], 100) << "nothing elsewhere";
    glEnable(GL_DEPTH_TEST);
}

TEST(DebugLines, CapacityAndEveryLineOfAFullBatchDrawn)
{
    constexpr int kSize = 64;
    OrvaxTest::GLContext context(kSize, kSize);
    ASSERT_TRUE(context.Ok());
    std::unique_ptr<ShaderProgram> program(ShaderProgram::LoadFromFile("Content\\Shaders\\Line.shader"));
    ASSERT_TRUE(program && program->IsLinked());
    DebugLines lines;
    const Color red{1, 0, 0, 1}, green{0, 1, 0, 1};
    // 99,999 lines down the left edge, the 100,000th across the right half: a 16-bit index list would wrap at
    // vertex 65,536 and never reach it.
    for (int i = 0; i < 99999; ++i)
        lines.DrawLine({-0.9f, -0.9f}, {-0.9f, 0.9f}, red);
    lines.DrawLine({0.2f, 0.5f}, {0.9f, 0.5f}, green);
    lines.DrawLine({0.2f, -0.5f}, {0.9f, -0.5f}, green);  // beyond the capacity: dropped
    // The 100,001st line must leave the count at the capacity rather than raise it or wrap it.
    EXPECT_EQ(lines.GetLineCount(), 100000u);

    ClearFrame();
    lines.Draw(program.get(), glm::mat4(1.0f));
    const int row = kSize / 4;  // y = 0.5 in clip space, counted from the top
    bool sawGreen = false, sawDropped = false;
    // Both lines run from x = 0.2 to 0.9, about columns 38 to 60, so scanning the right half
    // covers them and misses the red ones on the left. One green pixel is enough to set a flag.
    for (int x = kSize / 2; x < kSize; ++x) {
        sawGreen |= context.PixelAt(x, row)[1] == 255;
        sawDropped |= context.PixelAt(x, kSize - 1 - row)[1] == 255;
    }
    EXPECT_TRUE(sawGreen);
    EXPECT_FALSE(sawDropped);
}

TEST(DebugLines, ShapesAreMadeOfTheRightLines)
{
    OrvaxTest::GLContext context(8, 8);
    ASSERT_TRUE(context.Ok());
    DebugLines lines;
    lines.DrawCircle({10, 20}, 1.0f, {});
    // Each line owns two vertices, so 50 lines end at vertex 99. The first must be exactly the
    // centre plus the radius, while the last is allowed rounding error.
    EXPECT_EQ(lines.GetLineCount(), 50u);
    EXPECT_EQ(lines.GetModel()->GetVertex(0)->mPosition, glm::vec3(10, 21, 0));
    EXPECT_NEAR(lines.GetModel()->GetVertex(99)->mPosition.x, 10.0f, 1e-4);  // closes at the top point
    EXPECT_NEAR(lines.GetModel()->GetVertex(99)->mPosition.y, 21.0f, 1e-4);
    lines.Clear();
    // Clear has emptied the batch, so this rectangle starts again at vertex 0. Its half sides (2,
    // 0) and (0, 1) turn into (0, 2) and (-1, 0), which add up to the corner (-1, 2).
    lines.DrawOrientedRect({0, 0}, {4, 2}, glm::half_pi<float>(), {});
    ASSERT_EQ(lines.GetLineCount(), 4u);
    EXPECT_NEAR(lines.GetModel()->GetVertex(0)->mPosition.x, -1.0f, 1e-5);  // c + u + v after a quarter turn
    EXPECT_NEAR(lines.GetModel()->GetVertex(0)->mPosition.y, 2.0f, 1e-5);
}
