/*
 * Collects coloured line segments in a CPU-side model and draws them as one batch. Rectangles and
 * circles are broken into DrawLine calls, so the capacity check and the vertex writing sit in one
 * place. mVertexCount marks how much of the model is in use; Draw leaves it unchanged, and the
 * lines stay until Clear resets it.
 */
#include "Graphics/DebugLines.h"

#include <glm/glm.hpp>

#include "Graphics/Model.h"
#include "Graphics/ShaderProgram.h"

namespace Orvax::Graphics {

namespace {

constexpr int kCircleChords = 50;
// Cosine and sine of 7.2 degrees, which is 360 / 50; they must change together with kCircleChords
// or the circle will not close.
constexpr float kChordCos = 0.9921147f;
constexpr float kChordSin = 0.12533323f;

}  // namespace

DebugLines::DebugLines(std::uint32_t capacity)
    : mCapacity(capacity), mModel(std::make_unique<Model>(Model::Lines, Model::Line))
{}

DebugLines::~DebugLines() = default;

void DebugLines::DrawLine(const glm::vec2& a, const glm::vec2& b, const Color& color)
{
    if (mVertexCount >= 2 * mCapacity)
        return;
    // Vertices left from earlier frames are overwritten before new ones are added: after a frame
    // of 10 lines, one of 6 reuses 12 of the 20 vertices.
    while (mModel->GetVertexCount() < mVertexCount + 2)
        mModel->AddVertex(Assembly::Vertex());
    mModel->GetVertex(mVertexCount)->mPosition = {a, 0.0f};
    mModel->GetVertex(mVertexCount)->mColor = color;
    mModel->GetVertex(mVertexCount + 1)->mPosition = {b, 0.0f};
    mModel->GetVertex(mVertexCount + 1)->mColor = color;
    mVertexCount += 2;
}

void DebugLines::DrawRect(const glm::vec2& c, const glm::vec2& size, const Color& color)
{
    const glm::vec2 half = size * 0.5f;
    const glm::vec2 topLeft{c.x - half.x, c.y + half.y};
    const glm::vec2 topRight{c.x + half.x, c.y + half.y};
    const glm::vec2 bottomLeft{c.x - half.x, c.y - half.y};
    const glm::vec2 bottomRight{c.x + half.x, c.y - half.y};
    DrawLine(topLeft, topRight, color);
    DrawLine(topRight, bottomRight, color);
    DrawLine(bottomLeft, bottomRight, color);
    DrawLine(bottomLeft, topLeft, color);
}

void DebugLines::DrawOrientedRect(const glm::vec2& c, const glm::vec2& size, float angle, const Color& color)
{
    // u and v are half the width and half the height, turned by the angle. For size (4, 2) and
    // angle 0 they are (2, 0) and (0, 1), so the first corner is c + (2, 1).
    const glm::vec2 u = glm::vec2(std::cos(angle), std::sin(angle)) * (size.x * 0.5f);
    const glm::vec2 v = glm::vec2(-std::sin(angle), std::cos(angle)) * (size.y * 0.5f);
    const glm::vec2 corners[] = {c + u + v, c - u + v, c - u - v, c + u - v};
    for (int i = 0; i < 4; ++i)
        DrawLine(corners[i], corners[(i + 1) % 4], color);
}

void DebugLines::DrawCircle(const glm::vec2& c, float radius, const Color& color)
{
    glm::vec2 offset{0.0f, radius};
    for (int i = 0; i < kCircleChords; ++i) {
        // Turns the offset by one chord's angle without calling sin or cos: with radius 1, (0, 1)
        // becomes about (-0.125, 0.992).
        const glm::vec2 next{offset.x * kChordCos - offset.y * kChordSin, offset.x * kChordSin + offset.y * kChordCos};
        DrawLine(c + offset, c + next, color);
        offset = next;
    }
}

void DebugLines::Draw(ShaderProgram* program, const glm::mat4& viewProjection)
{
    if (mVertexCount == 0 || program == nullptr)
        return;
    program->Bind();
    program->SetShaderUniform("mtxViewProj", viewProjection);
    // The points are already in world space, so the model matrix is the identity.
    program->SetShaderUniform("mtxModel", glm::mat4(1.0f));
    // The whole buffer comes with the first frame that has lines, once: a run that draws none never pays
    // for it. The CPU copy grows with the most lines a frame has drawn.
    if (!mReserved) {
        mModel->ReserveOnGPU(2 * std::size_t(mCapacity));
        mReserved = true;
    }
    mModel->PartialReloadToGPU(static_cast<int>(mVertexCount));
    // 200,000 vertices: the model's 32-bit indices reach every one of them.
    mModel->DrawVertices(mVertexCount);
}

}  // namespace Orvax::Graphics
