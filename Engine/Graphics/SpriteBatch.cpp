#include "Graphics/SpriteBatch.h"

#include <algorithm>
#include <vector>

#include "Graphics/Model.h"
#include "Graphics/ShaderProgram.h"

namespace Orvax::Graphics {

namespace {

constexpr std::size_t kCorners = 4;
constexpr std::size_t kIndicesPerSprite = 6;
// 16-bit indices reach 65,536 corners; longer runs go out in draws of this many sprites, each from its own
// base vertex, so one small index list serves every draw.
constexpr std::size_t kSpritesPerDraw = 65536 / kCorners;
// The unit quad's two triangles (top left, bottom left, bottom right) and (top left, bottom right, top
// right), as the model lists them: the same edges, so the same pixels along the diagonal.
constexpr std::uint32_t kQuadIndices[kIndicesPerSprite] = {0, 1, 2, 0, 2, 3};
// Where those corners sit among the model's six vertices.
constexpr std::size_t kModelVertexOfCorner[kCorners] = {0, 1, 2, 5};

void DeclareCornerFormat()
{
    const auto stride = static_cast<GLsizei>(sizeof(SpriteBatch::Corner));
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(SpriteBatch::Corner, position)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SpriteBatch::Corner, uv)));
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    // Attribute 2 (colour) reads the constant value Flush gives it.
    glDisableVertexAttribArray(2);
}

}  // namespace

SpriteBatch::SpriteBatch(ShaderProgram* program, const Model* quad) : mProgram(program)
{
    if (quad != nullptr && quad->GetVertexCount() == 6) {
        for (std::size_t c = 0; c < kCorners; ++c) {
            const Assembly::Vertex& v = *quad->GetVertex(kModelVertexOfCorner[c]);
            mQuad[c] = {v.mPosition, v.mUV};
        }
        // The unit quad is one colour (white).
        mColor = quad->GetVertex(0)->mColor;
    }
    glGenVertexArrays(1, &mVertexArray);
    glGenBuffers(1, &mVertexBuffer);
    glGenBuffers(1, &mIndexBuffer);
    glBindVertexArray(mVertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, mVertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mIndexBuffer);
    DeclareCornerFormat();
    StoreIndices();
    glBindVertexArray(0);
}

SpriteBatch::~SpriteBatch()
{
    glDeleteBuffers(1, &mIndexBuffer);
    glDeleteBuffers(1, &mVertexBuffer);
    glDeleteVertexArrays(1, &mVertexArray);
}

bool SpriteBatch::Usable() const { return mProgram != nullptr && mProgram->IsLinked(); }

void SpriteBatch::StoreIndices()
{
    std::vector<std::uint16_t> indices(kSpritesPerDraw * kIndicesPerSprite);
    for (std::size_t s = 0; s < kSpritesPerDraw; ++s)
        for (std::size_t i = 0; i < kIndicesPerSprite; ++i)
            indices[s * kIndicesPerSprite + i] = static_cast<std::uint16_t>(s * kCorners + kQuadIndices[i]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)),
                 indices.data(), GL_STATIC_DRAW);
}

void SpriteBatch::Reserve(std::size_t sprites)
{
    if (sprites <= mCapacity)
        return;
    mCapacity = std::max(sprites, mCapacity * 2);
    glBindBuffer(GL_ARRAY_BUFFER, mVertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mCapacity * kCorners * sizeof(Corner)), nullptr,
                 GL_STREAM_DRAW);
}

void SpriteBatch::Map(std::size_t sprites)
{
    mFirst = mPending = 0;
    mMapped = mMappedEnd = nullptr;
    if (sprites == 0)
        return;
    Reserve(sprites);
    glBindBuffer(GL_ARRAY_BUFFER, mVertexBuffer);
    // Invalidating lets the driver hand out fresh memory while the previous frame may still be drawing.
    const auto bytes = static_cast<GLsizeiptr>(sprites * kCorners * sizeof(Corner));
    void* memory = glMapBufferRange(GL_ARRAY_BUFFER, 0, bytes, GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT);
    mMapped = static_cast<Corner*>(memory);
    mMappedEnd = mMapped ? mMapped + sprites * kCorners : nullptr;
}

void SpriteBatch::Write(const glm::mat4& model, const glm::mat4* texture)
{
    if (mMapped == mMappedEnd)
        return;
    for (const Corner& corner : mQuad) {
        // Images are stored top row first: v is flipped before the texture transform, as in the shader.
        const glm::vec4 uv{corner.uv.x, 1.0f - corner.uv.y, 0.0f, 1.0f};
        *mMapped++ = {glm::vec3(model * glm::vec4(corner.position, 1.0f)),
                      texture ? glm::vec2(*texture * uv) : glm::vec2(uv)};
    }
}

void SpriteBatch::Unmap()
{
    if (mMappedEnd == nullptr)
        return;
    glBindBuffer(GL_ARRAY_BUFFER, mVertexBuffer);
    glUnmapBuffer(GL_ARRAY_BUFFER);
    mMapped = mMappedEnd = nullptr;
}

void SpriteBatch::Flush(const glm::mat4& viewProjection, const ShaderProgram* resume)
{
    if (mPending == 0)
        return;
    mProgram->Bind();
    mProgram->SetShaderUniform("mtxViewProj", viewProjection);
    mProgram->SetShaderUniform("ts_diffuse", 0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(mVertexArray);
    glVertexAttrib4f(2, mColor.GetRed(), mColor.GetGreen(), mColor.GetBlue(), mColor.GetAlpha());
    mSpritesDrawn += mPending;
    while (mPending > 0) {
        const std::size_t sprites = std::min(mPending, kSpritesPerDraw);
        glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(sprites * kIndicesPerSprite), GL_UNSIGNED_SHORT,
                                 nullptr, static_cast<GLint>(mFirst * kCorners));
        ++mDrawCalls;
        mFirst += sprites;
        mPending -= sprites;
    }
    glBindVertexArray(0);
    if (resume != nullptr)
        resume->Bind();
}

}  // namespace Orvax::Graphics
