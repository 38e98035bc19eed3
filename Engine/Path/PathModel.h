#pragma once
// A vertex-buffer model of path vertices for game code that wants a per-vertex integer in its own shaders.
// Vertex i is drawn as index i; indices are 16-bit, so a model holds at most 65,536 vertices.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <GL/glew.h>
#include <glm/mat4x4.hpp>

#include "Path/PathVertex.h"

namespace Orvax::Path {

class PathModel {
public:
    enum EPrimitiveType : std::uint16_t { Lines = GL_LINES, Triangles = GL_TRIANGLES };
    enum EDrawMode : std::uint16_t { Point = GL_POINT, Line = GL_LINE, Fill = GL_FILL };

    static constexpr std::size_t kMaxVertices = 65536;

    /// Generates the vertex array and both buffers and leaves the vertex array bound.
    explicit PathModel(EPrimitiveType primitive = Triangles, EDrawMode mode = Fill);
    virtual ~PathModel();
    // The GL objects belong to one model: a copy would delete them twice.
    PathModel(const PathModel&) = delete;
    PathModel& operator=(const PathModel&) = delete;

    EDrawMode GetDrawMode() const { return mDrawMode; }
    /// The draw mode stays as constructed.
    void SetDrawMode(EDrawMode) {}
    EPrimitiveType GetPrimitiveType() const { return mPrimitive; }
    void SetPrimitiveType(EPrimitiveType primitive) { mPrimitive = primitive; }

    void AddVertex(const PathVertex& vertex) { mVertices.push_back(vertex); }
    /// Empties the CPU copy; the GPU buffers keep their contents.
    void Clear() { mVertices.clear(); }
    PathVertex* GetVertex(std::size_t i) { return &mVertices[i]; }
    void SetVertexPosition(std::size_t i, const glm::vec3& position) { mVertices[i].position = position; }
    void SetVertexUV(std::size_t i, const glm::vec2& uv) { mVertices[i].uv = uv; }
    void SetVertexColor(std::size_t i, const Graphics::Color& color) { mVertices[i].color = color; }
    std::size_t GetVertexCount() const { return mVertices.size(); }
    unsigned GetGLHandleVAO() const { return mVertexArray; }
    /// Vertices the GPU buffers hold since the last full upload.
    std::size_t GetUploadedCount() const { return mUploadedCount; }

    /// Declares the four attributes on the bound buffers.
    static void UploadVertexFormatToGPU();
    /// Stores all vertices and the index list; more than kMaxVertices are refused with a log line.
    void UploadToGPU();
    /// Rewrites all vertices; after the count grew it uploads in full instead.
    void ReloadToGPU();
    /// Rewrites the first n vertices (-1: all), never past what the buffer holds.
    void PartialReloadToGPU(int n);

    void Bind() const;
    static void Unbind();
    void Draw() const;
    void DrawVertices(unsigned n) const;
    /// Line polygon mode for a line-mode model, fill otherwise; triangles or else lines.
    void DrawInstanced(unsigned instances) const;
    /// Moves every CPU position by the matrix; nothing is uploaded.
    void Transform(const glm::mat4& matrix);

private:
    bool HasGL() const { return mVertexArray != 0; }
    void DrawIndexed(std::size_t count) const;

    EDrawMode mDrawMode;
    std::vector<PathVertex> mVertices;
    EPrimitiveType mPrimitive;
    GLuint mVertexArray = 0;
    GLuint mVertexBuffer = 0;
    GLuint mIndexBuffer = 0;
    std::size_t mUploadedCount = 0;
};

}  // namespace Orvax::Path
