/*
 * Keeps path vertices in a CPU list and copies them into GL buffers on request, then draws from
 * those buffers with an identity index list. Edits reach the screen only after an upload or
 * reload. mUploadedCount ties the two sides together: a full upload sets it, and partial reloads
 * and draws are capped by it so that they stay within the stored data. Where GL is not loaded the
 * handles stay 0, which turns the GL work into no-ops.
 */
#include "Path/PathModel.h"

#include <algorithm>
#include <numeric>
#include <string>

#include <glm/vec4.hpp>

#include "Core/Foundation/ConsoleD.h"

namespace Orvax::Path {

namespace {

// Without a GL context (no display) the model keeps its CPU copy and draws nothing.
bool GLLoaded() { return glCreateProgram != nullptr; }

// With a buffer bound, GL reads the pointer argument of an attribute as a byte offset into that
// buffer.
void* Offset(std::size_t bytes) { return reinterpret_cast<void*>(bytes); }

}  // namespace

PathModel::PathModel(EPrimitiveType primitive, EDrawMode mode) : mDrawMode(mode), mPrimitive(primitive)
{
    if (!GLLoaded())
        return;
    glGenVertexArrays(1, &mVertexArray);
    glGenBuffers(1, &mVertexBuffer);
    glGenBuffers(1, &mIndexBuffer);
    glBindVertexArray(mVertexArray);
}

PathModel::~PathModel()
{
    mVertices.clear();
    if (!HasGL())
        return;
    glDeleteBuffers(1, &mIndexBuffer);
    glDeleteBuffers(1, &mVertexBuffer);
    glDeleteVertexArrays(1, &mVertexArray);
}

// Each attribute pointer remembers the buffer bound to GL_ARRAY_BUFFER at the time of the call, so
// Bind has to come first.
void PathModel::UploadVertexFormatToGPU()
{
    const auto stride = static_cast<GLsizei>(sizeof(PathVertex));
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(PathVertex, position)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(PathVertex, uv)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(PathVertex, color)));
    // Declared through the float path: the shader receives the integer as a float.
    glVertexAttribPointer(3, 1, GL_INT, GL_FALSE, stride, Offset(offsetof(PathVertex, tag)));
    for (GLuint attribute = 0; attribute < 4; ++attribute)
        glEnableVertexAttribArray(attribute);
}

void PathModel::UploadToGPU()
{
    // Tested before HasGL so that an oversized model is reported without a GL context too. The
    // earlier upload and its count stay in force.
    if (mVertices.size() > kMaxVertices) {
        // 16-bit indices would wrap and draw the wrong vertices.
        Console::ConsoleD::GetInstance().Log("PathModel: %s vertices refused, a path model holds at most %s",
                                             std::to_string(mVertices.size()).c_str(),
                                             std::to_string(kMaxVertices).c_str());
        return;
    }
    if (!HasGL())
        return;
    // Index i names vertex i. At the limit of 65,536 vertices the last index is 65,535, the
    // largest a GLushort holds.
    std::vector<GLushort> indices(mVertices.size());
    std::iota(indices.begin(), indices.end(), GLushort{0});
    Bind();
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mVertices.size() * sizeof(PathVertex)), mVertices.data(),
                 GL_STATIC_DRAW);
    UploadVertexFormatToGPU();
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
                 GL_STATIC_DRAW);
    // Raised only once both buffers hold the data, since the draws trust this number.
    mUploadedCount = mVertices.size();
    Unbind();
}

// A list that shrank keeps the larger GPU buffers: after 100 uploaded vertices, a list of 60
// rewrites the first 60, and draws are capped by the shorter list.
void PathModel::ReloadToGPU()
{
    if (mVertices.size() > mUploadedCount) {
        UploadToGPU();
        return;
    }
    PartialReloadToGPU(-1);
}

void PathModel::PartialReloadToGPU(int n)
{
    std::size_t count = n < 0 ? mVertices.size() : static_cast<std::size_t>(n);
    // GL rejects a write past the buffer's end, so the smallest number wins: n = 50 with 40
    // vertices in the list and 30 uploaded writes 30.
    count = std::min({count, mVertices.size(), mUploadedCount});
    if (count == 0 || !HasGL())
        return;
    Bind();
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count * sizeof(PathVertex)), mVertices.data());
}

void PathModel::Bind() const
{
    if (!HasGL())
        return;
    // The vertex array comes first because the index buffer binding is stored in it. The
    // GL_ARRAY_BUFFER binding is not, so it is set separately for the buffer writes.
    glBindVertexArray(mVertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, mVertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mIndexBuffer);
}

void PathModel::Unbind()
{
    if (!GLLoaded())
        return;
    // The vertex array is released first; clearing the index buffer while it was still bound would
    // detach that buffer from it.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void PathModel::DrawIndexed(std::size_t count) const
{
    // The index buffer holds only what was uploaded; indices past it would read garbage.
    count = std::min(count, mUploadedCount);
    if (count == 0)
        return;
    // The null pointer is offset 0 in the bound index buffer, so Bind must have run.
    glDrawElements(mPrimitive, static_cast<GLsizei>(count), GL_UNSIGNED_SHORT, nullptr);
}

void PathModel::Draw() const { DrawVertices(static_cast<unsigned>(mVertices.size())); }

// After Clear this draws nothing although the buffers still hold data, because n is capped by the
// CPU list as well.
void PathModel::DrawVertices(unsigned n) const
{
    if (!HasGL())
        return;
    Bind();
    glPolygonMode(GL_FRONT_AND_BACK, mDrawMode);
    DrawIndexed(std::min<std::size_t>(n, mVertices.size()));
}

void PathModel::DrawInstanced(unsigned instances) const
{
    if (!HasGL())
        return;
    Bind();
    glPolygonMode(GL_FRONT_AND_BACK, mDrawMode == Line ? GL_LINE : GL_FILL);
    const std::size_t count = std::min(mVertices.size(), mUploadedCount);
    if (count == 0 || instances == 0)
        return;
    const GLenum primitive = mPrimitive == Triangles ? GL_TRIANGLES : GL_LINES;
    glDrawElementsInstanced(primitive, static_cast<GLsizei>(count), GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(instances));
}

// The w of 1 lets the matrix's translation apply. The resulting w is dropped without a division,
// which suits affine matrices but not projections.
void PathModel::Transform(const glm::mat4& matrix)
{
    for (PathVertex& v : mVertices)
        v.position = glm::vec3(matrix * glm::vec4(v.position, 1.0f));
}

}  // namespace Orvax::Path
