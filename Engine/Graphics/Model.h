#pragma once
// A vertex list mirrored in a GL vertex array with its vertex and index buffers.
#include <cstdint>
#include <vector>

#include <GL/glew.h>
#include <glm/mat4x4.hpp>

#include "Graphics/Vertex.h"

namespace Orvax::Graphics {

class Model {
public:
    enum EDrawMode : GLenum { Point = GL_POINT, Line = GL_LINE, Fill = GL_FILL };
    enum EPrimitiveType : GLenum { Lines = GL_LINES, Triangles = GL_TRIANGLES };

    /// Generates the vertex array and both buffers; the GL context must be current.
    explicit Model(EPrimitiveType primitive = Triangles, EDrawMode mode = Fill);
    virtual ~Model();
    // The GL objects belong to one model: a copy would delete them twice.
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    /// The built-in unit quad (six white vertices, z = 0), uploaded at once.
    static Model* CreateUnitQuad();

    /// Appends a copy; the pointer stays valid until the next growth.
    Assembly::Vertex* AddVertex(const Assembly::Vertex& vertex);
    Assembly::Vertex* GetVertex(std::size_t i) { return &mVertices[i]; }
    const Assembly::Vertex* GetVertex(std::size_t i) const { return &mVertices[i]; }
    void SetVertexPosition(std::size_t i, const glm::vec3& position) { mVertices[i].mPosition = position; }
    void SetVertexUV(std::size_t i, const glm::vec2& uv) { mVertices[i].mUV = uv; }
    void SetVertexColor(std::size_t i, const Color& color) { mVertices[i].mColor = color; }
    std::size_t GetVertexCount() const { return mVertices.size(); }
    /// Frees the CPU copy; the GPU buffers keep what they hold.
    void Clear();

    EPrimitiveType GetPrimitiveType() const { return mPrimitive; }
    void SetPrimitiveType(EPrimitiveType primitive) { mPrimitive = primitive; }
    EDrawMode GetDrawMode() const { return mDrawMode; }
    void SetDrawMode(EDrawMode mode) { mDrawMode = mode; }
    GLuint GetGLHandleVAO() const { return mVertexArray; }

    /// Declares attributes 0, 1, 2 of the vertex format on the bound vertex array.
    static void UploadVertexFormatToGPU();
    /// Stores all vertices and the index list 0..count-1 (16-bit, or 32-bit beyond 65,536 vertices).
    void UploadToGPU();
    /// Allocates room for `vertices` on the GPU with the index list 0..vertices-1, uploading no vertex: a
    /// buffer that is filled later, a part at a time, costs no memory for the part never written.
    void ReserveOnGPU(std::size_t vertices);
    /// Overwrites the start of the vertex buffer; the count must not exceed the last upload's.
    void ReloadToGPU();
    /// Overwrites the first n vertices (clamped to the uploaded count; -1 means all).
    void PartialReloadToGPU(int n);

    void Bind() const;
    static void Unbind();
    /// All vertices as indexed primitives, in the current polygon mode.
    void Draw() const;
    /// The first n indices, in this model's draw mode.
    void DrawVertices(std::size_t n) const;
    /// All vertices `count` times, in this model's draw mode.
    void DrawInstanced(std::size_t count) const;

    /// Multiplies every position (as x, y, z, 1) by the matrix; CPU side only.
    void Transform(const glm::mat4& matrix);

private:
    void DrawIndexed(std::size_t indexCount) const;
    void StoreOnGPU(std::size_t count, const Assembly::Vertex* vertices, GLenum usage);

    EDrawMode mDrawMode;
    std::vector<Assembly::Vertex> mVertices;
    EPrimitiveType mPrimitive;
    GLuint mVertexArray = 0;
    GLuint mVertexBuffer = 0;
    GLuint mIndexBuffer = 0;
    std::size_t mUploadedCount = 0;
    GLenum mIndexType = GL_UNSIGNED_SHORT;
};

}  // namespace Orvax::Graphics
