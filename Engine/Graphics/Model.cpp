/*
 * Keeps a vertex list on the CPU and copies it to a GL buffer drawn through the indices 0, 1, 2
 * and so on. A full upload or a reservation fixes the buffer size; later reloads rewrite vertices
 * within it. The stored count caps both reloads and draws, so neither reaches past the buffers. If
 * GL is not loaded at construction, the vertex array stays 0 and GPU work is skipped.
 */
#include "Graphics/Model.h"

#include <algorithm>
#include <numeric>

#include <glm/vec4.hpp>

#include "Graphics/Internal/GLAvailable.h"

namespace Orvax::Graphics {

using Assembly::Vertex;

namespace {

// 16-bit indices address 65,536 vertices; larger models need wider indices or they would wrap.
constexpr std::size_t kShortIndexLimit = 65536;

// Fills the element buffer with 0 to count - 1, so vertices are drawn in list order. The data goes
// to the current binding, so the model must be bound first.
template <typename Index>
void StoreIndexList(std::size_t count)
{
    std::vector<Index> indices(count);
    std::iota(indices.begin(), indices.end(), Index{0});
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(Index)), indices.data(),
                 GL_STATIC_DRAW);
}

}  // namespace

Model::Model(EPrimitiveType primitive, EDrawMode mode) : mDrawMode(mode), mPrimitive(primitive)
{
    if (!GLAvailable())
        return;
    glGenVertexArrays(1, &mVertexArray);
    glGenBuffers(1, &mVertexBuffer);
    glGenBuffers(1, &mIndexBuffer);
}

Model::~Model()
{
    if (mVertexArray == 0)
        return;
    glDeleteBuffers(1, &mIndexBuffer);
    glDeleteBuffers(1, &mVertexBuffer);
    glDeleteVertexArrays(1, &mVertexArray);
}

Model* Model::CreateUnitQuad()
{
    const Color white{1.0f, 1.0f, 1.0f, 1.0f};
    auto* quad = new Model(Triangles, Fill);
    // Two counter-clockwise triangles share the diagonal from top left to bottom right. Its
    // corners are added twice because the sequential indices never reuse a vertex.
    quad->AddVertex({{-0.5f, 0.5f, 0.0f}, {0.0f, 1.0f}, white});
    quad->AddVertex({{-0.5f, -0.5f, 0.0f}, {0.0f, 0.0f}, white});
    quad->AddVertex({{0.5f, -0.5f, 0.0f}, {1.0f, 0.0f}, white});
    quad->AddVertex({{-0.5f, 0.5f, 0.0f}, {0.0f, 1.0f}, white});
    quad->AddVertex({{0.5f, -0.5f, 0.0f}, {1.0f, 0.0f}, white});
    quad->AddVertex({{0.5f, 0.5f, 0.0f}, {1.0f, 1.0f}, white});
    quad->UploadToGPU();
    return quad;
}

// The returned pointer holds only until the list next grows or is cleared, since growth may move
// the storage.
Vertex* Model::AddVertex(const Vertex& vertex)
{
    mVertices.push_back(vertex);
    return &mVertices.back();
}

// Empties the CPU list only. Draw and DrawInstanced then draw nothing, as they count this list,
// but DrawVertices can still draw what the GPU holds.
void Model::Clear()
{
    mVertices.clear();
    mVertices.shrink_to_fit();
}

// Needs Bind first: the pointers refer to the bound vertex buffer and are recorded in the bound
// vertex array.
void Model::UploadVertexFormatToGPU()
{
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, mPosition)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, mUV)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, mColor)));
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
}

void Model::UploadToGPU() { StoreOnGPU(mVertices.size(), mVertices.data(), GL_STATIC_DRAW); }

// The null pointer allocates storage without filling it; PartialReloadToGPU supplies the vertices
// later.
void Model::ReserveOnGPU(std::size_t vertices) { StoreOnGPU(vertices, nullptr, GL_DYNAMIC_DRAW); }

void Model::StoreOnGPU(std::size_t count, const Vertex* vertices, GLenum usage)
{
    if (mVertexArray == 0)
        return;
    Bind();
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(Vertex)), vertices, usage);
    UploadVertexFormatToGPU();
    // At 65536 vertices the last index is 65535, which still fits a short; 65537 vertices switch
    // to 32-bit.
    mIndexType = count > kShortIndexLimit ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
    if (mIndexType == GL_UNSIGNED_INT)
        StoreIndexList<GLuint>(count);
    else
        StoreIndexList<GLushort>(count);
    mUploadedCount = count;
}

void Model::ReloadToGPU() { PartialReloadToGPU(static_cast<int>(mVertices.size())); }

void Model::PartialReloadToGPU(int n)
{
    // A negative n means the whole list. With 10 vertices listed and 6 stored, n = 8 writes 6.
    std::size_t count = n < 0 ? mVertices.size() : static_cast<std::size_t>(n);
    // Writing past the uploaded (or reserved) size would be a GL error and write nothing at all.
    count = std::min({count, mVertices.size(), mUploadedCount});
    if (count == 0 || mVertexArray == 0)
        return;
    Bind();
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count * sizeof(Vertex)), mVertices.data());
}

void Model::Bind() const
{
    if (mVertexArray == 0)
        return;
    // The vertex array comes first because it records the element buffer binding made after it.
    glBindVertexArray(mVertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, mVertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mIndexBuffer);
}

void Model::Unbind()
{
    if (!GLAvailable())
        return;
    // Released before the element buffer; the other order would remove the index buffer from this
    // vertex array.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void Model::DrawIndexed(std::size_t indexCount) const
{
    // There is one index per stored vertex, so the stored count also bounds the indices.
    indexCount = std::min(indexCount, mUploadedCount);
    if (indexCount == 0 || mVertexArray == 0)
        return;
    glDrawElements(mPrimitive, static_cast<GLsizei>(indexCount), mIndexType, nullptr);
}

// Leaves the polygon mode as it stands, whereas DrawVertices and DrawInstanced set the model's
// own.
void Model::Draw() const
{
    Bind();
    DrawIndexed(mVertices.size());
}

void Model::DrawVertices(std::size_t n) const
{
    if (mVertexArray == 0)
        return;
    Bind();
    glPolygonMode(GL_FRONT_AND_BACK, mDrawMode);
    DrawIndexed(n);
}

void Model::DrawInstanced(std::size_t count) const
{
    if (mVertexArray == 0)
        return;
    Bind();
    glPolygonMode(GL_FRONT_AND_BACK, mDrawMode);
    const std::size_t indexCount = std::min(mVertices.size(), mUploadedCount);
    if (indexCount == 0 || count == 0)
        return;
    glDrawElementsInstanced(mPrimitive, static_cast<GLsizei>(indexCount), mIndexType, nullptr,
                            static_cast<GLsizei>(count));
}

// Changes only the CPU positions, so a reload must follow to show it. The resulting w is dropped
// without a divide, which suits affine matrices, not projections.
void Model::Transform(const glm::mat4& matrix)
{
    for (Vertex& v : mVertices)
        v.mPosition = glm::vec3(matrix * glm::vec4(v.mPosition, 1.0f));
}

}  // namespace Orvax::Graphics
